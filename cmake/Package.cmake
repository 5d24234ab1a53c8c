# `cpack -G DEB` in the build folder (scripts/package.sh) makes
# tambrel_VERSION_ARCH.deb from the install layout (Install.cmake) under /usr:
# the app, both plug-ins in the folders hosts search, the command-line tools,
# the menu entry, icons, manual pages, licences and changelog. Its
# dependencies are what dpkg-shlibdeps finds the binaries linked against.
set(CPACK_PACKAGE_NAME "tambrel")
set(CPACK_PACKAGE_VENDOR "${TAMBREL_MAINTAINER}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "acoustic guitar sound from an electric guitar")
set(CPACK_PACKAGE_DESCRIPTION
    "Tambrel is a real-time guitar effect that makes an electric or piezo-pickup
guitar sound like a miked acoustic guitar. It shapes the pickup's attack and
tone and plays it through the body image of an acoustic guitar, with an
optional neural model, impulse response, equaliser, compressor, reverb and
doubler. Beside the sound it has a tuner, a virtual capo, a WAV recorder,
presets, and a capture of the player's own guitar body.

This package holds the standalone app (ALSA or JACK), the LV2 and VST3
plug-ins, tambrel-render, which runs the same chain over a WAV file, and
tambrel-capture, which makes a body image from two recordings.")
set(CPACK_PACKAGE_CONTACT "${TAMBREL_MAINTAINER} <${TAMBREL_EMAIL}>")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "sound")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PROJECT_HOMEPAGE_URL}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The app opens libjack when it starts (for its JACK devices), so it is not
# among the libraries it is linked against.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "jackd2")

include(CPack)
