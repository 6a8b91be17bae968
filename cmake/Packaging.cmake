# The Debian package of both programs: cmake --build build/default --target package
# It holds whatever the install rules install; the dependencies on shared libraries are
# worked out from the binaries by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelvora-skin-generator)
set(CPACK_PACKAGE_VERSION ${KELVORA_PACKAGE_VERSION})
set(CPACK_PACKAGE_VENDOR "Zespół Kelvora Skin Generator")
set(CPACK_PACKAGE_CONTACT "Zespół Kelvora Skin Generator <skin-generator@kelvora.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "build skins for the Kelvora web portal")
set(CPACK_PACKAGE_DESCRIPTION
    "Kelvora Skin Generator sets the 51 colours, the widths of the page header
and of the three page layouts, the site's name and a name for a skin of the
Kelvora PHP web portal in a tabbed window, and turns them into the five
documents of a theme, which can still be touched up in the built-in editors
before the skin is saved with its pictures into a theme folder. The
command-line tool kelvora-skin builds the same skins without a window.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Stripped as Debian's own tools strip, the compiler's notes (.comment, .note) too.
set(CPACK_STRIP_FILES OFF)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/StripPackage.cmake)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/PackageConfig.cmake)
set(CPACK_KELVORA_SOURCE_DATE_EPOCH ${KELVORA_SOURCE_DATE_EPOCH})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${KELVORA_GENERATOR_HOME_URL})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Found at run time, not linked, so dpkg-shlibdeps cannot see them: Qt's Polish texts, the
# editors' fixed-pitch font, and the condensed DejaVu that stands in for the window's narrow
# font (without it "#000000" no longer fits the narrow border colour field). The browser
# engine's helper process comes with the engine's library, which dpkg-shlibdeps finds.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n, fonts-dejavu-core, fonts-dejavu-extra")
# The generated documents are PHP; php-cli checks them. A ProxyJump of the ssh config runs
# through the system's own ssh -W, which openssh-client brings.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "php-cli, openssh-client")

# What Debian expects of every package: the copyright and a changelog, compressed the way
# dpkg tools do it (no name or time stamp inside, so the package builds the same each time).
# The package is its own upstream (a native package, no Debian revision), so the changelog
# is changelog.gz.
set(package_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_PACKAGE_NAME})
configure_file(${PROJECT_SOURCE_DIR}/app/changelog.Debian.in ${PROJECT_BINARY_DIR}/changelog @ONLY)
execute_process(COMMAND gzip -9nc ${PROJECT_BINARY_DIR}/changelog
                OUTPUT_FILE ${PROJECT_BINARY_DIR}/changelog.gz COMMAND_ERROR_IS_FATAL ANY)
install(FILES ${PROJECT_SOURCE_DIR}/app/copyright ${PROJECT_BINARY_DIR}/changelog.gz
        DESTINATION ${package_doc_dir})
include(CPack)
