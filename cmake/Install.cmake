# `cmake --install build --prefix DIR` lays Tambrel out as a Linux desktop
# expects it under DIR:
#   bin/Tambrel (and bin/tambrel, a link to it)      the standalone app
#   bin/tambrel-render, bin/tambrel-capture           the command-line tools
#   share/applications/tambrel.desktop                its menu entry
#   share/icons/hicolor/{48x48,128x128,256x256}/apps/tambrel.png
#   share/doc/tambrel/FONT-LICENSES.txt               the embedded fonts' licence
#   lib/lv2/Tambrel.lv2, lib/vst3/Tambrel.vst3        the plug-in bundles
# The plug-in folders are the ones LV2 and VST3 hosts search under /usr and
# /usr/local; they are lib/ on every architecture, not the multiarch library
# folder.
include(GNUInstallDirs)

install(TARGETS Tambrel_Standalone RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(CODE "file(CREATE_LINK Tambrel \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/tambrel\" SYMBOLIC)")
install(TARGETS tambrel-render tambrel-capture RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")

foreach(bundle_target_and_folder "Tambrel_LV2=lib/lv2" "Tambrel_VST3=lib/vst3")
    string(REPLACE "=" ";" pair "${bundle_target_and_folder}")
    list(GET pair 0 bundle_target)
    list(GET pair 1 folder)
    get_target_property(bundle "${bundle_target}" JUCE_PLUGIN_ARTEFACT_FILE)
    install(DIRECTORY "${bundle}" DESTINATION "${folder}" USE_SOURCE_PERMISSIONS)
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
