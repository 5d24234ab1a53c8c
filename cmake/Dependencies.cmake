# Everything comes from Debian packages installed by scripts/setup.sh.
find_package(JUCE CONFIG REQUIRED)
# JUCE's own module sources, which the library's target compiles: they take
# other settings than ours (no precompiled header, no sanitizers).
file(GLOB TAMBREL_JUCE_MODULE_SOURCES "${JUCE_MODULES_DIR}/*/*.cpp")
find_package(nlohmann_json 3.11 REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
# The capo's quality mode (GPL v2 or later).
pkg_check_modules(RUBBERBAND REQUIRED IMPORTED_TARGET rubberband>=3.0)

if(TAMBREL_BUILD_TESTS)
    find_package(GTest REQUIRED)
endif()

if(TAMBREL_BUILD_BENCHMARKS)
    find_package(benchmark REQUIRED)
endif()
