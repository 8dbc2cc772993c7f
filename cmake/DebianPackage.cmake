# The Debian package of Quendral, made by CPack from the install rules: `cpack -G DEB`
# (scripts/package does it). The Qt libraries it needs are found in the program by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quendral)
set(CPACK_PACKAGE_VENDOR Tovrin)
set(CPACK_PACKAGE_CONTACT "Tovrin <tovrin@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "window in front of the WavPack tools: compress, decompress and verify audio")
set(CPACK_PACKAGE_DESCRIPTION
    "Quendral collects .wav and .wv files in a list (added, or dropped as files and folders),\n\
lets you pick a job - lossless compression, hybrid compression to a target bitrate, or\n\
unpacking and verifying - and runs the WavPack tool for it in a terminal window.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://quendral.example.org/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The tools do the work; the font is the one every caption was fitted to.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "wavpack, fonts-liberation2")
# Jobs run in a terminal window.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xterm | x-terminal-emulator, qt6-translations-l10n")

include(CPack)
