# `cmake --install build --prefix DIR` lays Tambrel out as a Linux desktop
# expects it under DIR:
#   bin/Tambrel (and bin/tambrel, a link to it)      the standalone app
#   bin/tambrel-render, bin/tambrel-capture           the command-line tools
#   share/applications/tambrel.desktop                its menu entry
#   share/icons/hicolor/{48x48,128x128,256x256}/apps/tambrel.png
#   share/doc/tambrel/FONT-LICENSES.txt               the embedded fonts' licence
#   share/doc/tambrel/copyright, changelog.gz         the licences, the versions
#   share/man/man1/{Tambrel,tambrel,tambrel-render,tambrel-capture}.1.gz
#   lib/lv2/Tambrel.lv2, lib/vst3/Tambrel.vst3        the plug-in bundles
# The plug-in folders are the ones LV2 and VST3 hosts search under /usr and
# /usr/local; they are lib/ on every architecture, not the multiarch library
# folder.
include(GNUInstallDirs)
# The documentation folder is named after the package, in lower case.
set(CMAKE_INSTALL_DOCDIR "${CMAKE_INSTALL_DATAROOTDIR}/doc/tambrel")

install(TARGETS Tambrel_Standalone RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(CODE "file(CREATE_LINK Tambrel \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/tambrel\" SYMBOLIC)")
install(TARGETS tambrel-render tambrel-capture RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")

foreach(bundle_target_and_folder "Tambrel_LV2=lib/lv2" "Tambrel_VST3=lib/vst3")
    string(REPLACE "=" ";" pair "${bundle_target_and_folder}")
    list(GET pair 0 bundle_target)
    list(GET pair 1 folder)
    get_target_property(bundle "${bundle_target}" JUCE_PLUGIN_ARTEFACT_FILE)
    install(DIRECTORY "${bundle}" DESTINATION "${folder}" USE_SOURCE_PERMISSIONS)
    # A stripping install (cmake --install --strip, the package) strips the
    # plug-ins' libraries too, as it strips the programs.
    get_filename_component(bundle_name "${bundle}" NAME)
    install(CODE "
        if(CMAKE_INSTALL_DO_STRIP)
            file(GLOB_RECURSE libraries \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${folder}/${bundle_name}/*.so\")
            foreach(library IN LISTS libraries)
                execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded --remove-section=.comment
                                        --remove-section=.note \"\${library}\" COMMAND_ERROR_IS_FATAL ANY)
            endforeach()
        endif()")
endforeach()

install(FILES "${TAMBREL_FONT_LICENCES}" DESTINATION "${CMAKE_INSTALL_DOCDIR}")

set(desktop_resources "${PROJECT_SOURCE_DIR}/resources/desktop")
foreach(size 48 128)
    install(FILES "${desktop_resources}/tambrel-${size}.png"
            DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps" RENAME tambrel.png)
endforeach()
install(FILES "${PROJECT_SOURCE_DIR}/resources/logo_icon.png"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps" RENAME tambrel.png)

# The menu entry names the app by its full path, known only at install time.
install(CODE "
    set(TAMBREL_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
    set(TAMBREL_DATADIR \"${CMAKE_INSTALL_DATADIR}\")
    set(TAMBREL_DESKTOP_TEMPLATE \"${desktop_resources}/tambrel.desktop.in\")
    set(TAMBREL_DESKTOP_STAGING \"${CMAKE_CURRENT_BINARY_DIR}\")")
install(SCRIPT "${CMAKE_CURRENT_LIST_DIR}/InstallDesktopEntry.cmake")

# The licences in the form Debian reads, and the versions' history.
set(package_resources "${PROJECT_SOURCE_DIR}/resources/package")
configure_file("${package_resources}/changelog.in" "${CMAKE_CURRENT_BINARY_DIR}/package/changelog" @ONLY)
install(FILES "${package_resources}/copyright" DESTINATION "${CMAKE_INSTALL_DOCDIR}")

# The manual pages: the app's is written by hand, the tools' are made from
# their --help and --version by help2man (scripts/setup.sh installs it). All
# are compressed as Debian keeps them, without a time stamp.
configure_file("${package_resources}/Tambrel.1" "${CMAKE_CURRENT_BINARY_DIR}/package/Tambrel.1" @ONLY)
set(compressed_documents "${CMAKE_CURRENT_BINARY_DIR}/package/changelog.gz" "${CMAKE_CURRENT_BINARY_DIR}/package/Tambrel.1.gz")
add_custom_command(OUTPUT ${compressed_documents}
    COMMAND gzip -9n -f -k package/changelog package/Tambrel.1
    DEPENDS "${CMAKE_CURRENT_BINARY_DIR}/package/changelog" "${CMAKE_CURRENT_BINARY_DIR}/package/Tambrel.1"
    WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
    VERBATIM)
find_program(HELP2MAN help2man)
set(tool_pages)
if(HELP2MAN)
    foreach(tool_and_summary
            "tambrel-render=renders a guitar track through Tambrel's sound chain"
            "tambrel-capture=makes the body image of a guitar from a pickup and a microphone recording")
        string(REPLACE "=" ";" pair "${tool_and_summary}")
        list(GET pair 0 tool)
        list(GET pair 1 summary)
        set(page "${CMAKE_CURRENT_BINARY_DIR}/package/${tool}.1")
        add_custom_command(OUTPUT "${page}.gz"
            COMMAND "${HELP2MAN}" --no-info --section=1 "--name=${summary}" "--output=${page}" "$<TARGET_FILE:${tool}>"
            COMMAND gzip -9n -f "${page}"
            DEPENDS ${tool}
            VERBATIM)
        list(APPEND tool_pages "${page}.gz")
    endforeach()
else()
    message(WARNING "help2man not found: the command-line tools get no manual pages (scripts/setup.sh installs it)")
endif()
add_custom_target(tambrel_documents ALL DEPENDS ${compressed_documents} ${tool_pages})

install(FILES "${CMAKE_CURRENT_BINARY_DIR}/package/changelog.gz" DESTINATION "${CMAKE_INSTALL_DOCDIR}")
install(FILES "${CMAKE_CURRENT_BINARY_DIR}/package/Tambrel.1.gz" ${tool_pages}
        DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
install(CODE "file(CREATE_LINK Tambrel.1.gz \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_MANDIR}/man1/tambrel.1.gz\" SYMBOLIC)")
