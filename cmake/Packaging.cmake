# Installation in the usual places and the Debian package.
#
#   cmake --install build --prefix /usr          (or DESTDIR=stage cmake --install build)
#   cd build && cpack -G DEB
include(GNUInstallDirs)

foreach(program tavikview tavikview-render)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()
# The module tavikview-render loads: the Qt codec for formats other than TIFF.
if(TARGET tavikview-render)
  install(TARGETS tavik-qt-codec LIBRARY DESTINATION ${TAVIK_MODULE_INSTALL_DIR})
endif()
# The module the viewer loads when asked to print.
if(TARGET tavikview)
  install(TARGETS tavik-print LIBRARY DESTINATION ${TAVIK_MODULE_INSTALL_DIR})
endif()

install(FILES res/desktop/${TAVIK_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# File managers thumbnail the formats the viewer reads through tavikview-render.
if(TARGET tavikview-render)
  install(FILES res/desktop/${TAVIK_APP_ID}.thumbnailer
          DESTINATION ${CMAKE_INSTALL_DATADIR}/thumbnailers)
endif()

configure_file(res/desktop/${TAVIK_APP_ID}.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/${TAVIK_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/${TAVIK_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

foreach(size 256 48 32 24 16)
  set(icon ${PROJECT_SOURCE_DIR}/res/icons/app-${size}.png)
  if(EXISTS ${icon})
    install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${TAVIK_APP_ID}.png)
  endif()
endforeach()

# The manual page, compressed as Debian keeps them.
configure_file(res/man/tavikview.1.in ${PROJECT_BINARY_DIR}/man/tavikview.1 @ONLY)
find_program(GZIP_PROGRAM gzip)
if(GZIP_PROGRAM)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/man/tavikview.1.gz
    COMMAND ${GZIP_PROGRAM} -9 -n -c ${PROJECT_BINARY_DIR}/man/tavikview.1 > ${PROJECT_BINARY_DIR}/man/tavikview.1.gz
    DEPENDS ${PROJECT_BINARY_DIR}/man/tavikview.1
    VERBATIM)
  add_custom_target(tavik_man ALL DEPENDS ${PROJECT_BINARY_DIR}/man/tavikview.1.gz)
  install(FILES ${PROJECT_BINARY_DIR}/man/tavikview.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
  install(FILES ${PROJECT_BINARY_DIR}/man/tavikview.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

set(CPACK_PACKAGE_NAME tavikview)
set(CPACK_PACKAGE_VENDOR Halvorind)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "viewer for multi-page TIFF images")
set(CPACK_PACKAGE_DESCRIPTION "Tavik View shows one TIFF image at a time, page by page, \
fitted and centred, with first, previous, next and last page and zoom in and out.")
set(CPACK_PACKAGE_CONTACT "Halvorind <tavikview@halvorind.invalid>")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link come from dpkg-shlibdeps; Qt's platform plugins
# (xcb, wayland), Little CMS and libharu are loaded at run time, so they are
# named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-wayland, liblcms2-2, libhpdf-2.3.0")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "hicolor-icon-theme, desktop-file-utils")
set(CPACK_GENERATOR DEB)
include(CPack)
