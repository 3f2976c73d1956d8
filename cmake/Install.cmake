# Installs the game like any desktop game, in the GNUInstallDirs places:
#   bin/wrenchroll
#   share/wrenchroll/{Resources,StreamingAssets}/        found from the executable's own folder
#   share/applications/, share/metainfo/                  the launcher and the software-centre entry
#   share/icons/hicolor/<N>x<N>/apps/, .../scalable/apps/ the icon, rendered from SVG at build time
#   share/man/man6/wrenchroll.6.gz
# and packs the same tree as a Debian package with CPack.

include(GNUInstallDirs)

set(WR_APP_ID com.quorvale.wrenchroll)
set(WR_DESKTOP_SOURCE_DIR ${CMAKE_SOURCE_DIR}/assets/desktop)
set(WR_DESKTOP_BUILD_DIR ${CMAKE_BINARY_DIR}/desktop)
set(WR_INSTALL_DATA_DIR ${CMAKE_INSTALL_DATADIR}/wrenchroll)

# The executable finds its data by this path relative to itself, so a moved prefix keeps working.
file(RELATIVE_PATH _wr_data_from_bin ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${WR_INSTALL_DATA_DIR})
if(IS_ABSOLUTE ${CMAKE_INSTALL_BINDIR} OR IS_ABSOLUTE ${CMAKE_INSTALL_DATADIR})
  message(WARNING "an absolute CMAKE_INSTALL_BINDIR or CMAKE_INSTALL_DATADIR ties the install to this prefix")
endif()
target_compile_definitions(wrenchroll PRIVATE WR_INSTALLED_DATA_DIR="${_wr_data_from_bin}")

# --- Icon: the small drawing below 32 px, the full one from there up -----------------------------
find_program(WR_RSVG_CONVERT rsvg-convert REQUIRED)
set(_wr_icon_outputs "")
foreach(size 16 22 24 32 48 64 128 256 512)
  if(size LESS 32)
    set(_svg ${WR_DESKTOP_SOURCE_DIR}/wrenchroll-small.svg)
  else()
    set(_svg ${WR_DESKTOP_SOURCE_DIR}/wrenchroll.svg)
  endif()
  set(_dir ${WR_DESKTOP_BUILD_DIR}/icons/hicolor/${size}x${size}/apps)
  set(_png ${_dir}/${WR_APP_ID}.png)
  add_custom_command(OUTPUT ${_png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_dir}
    COMMAND ${WR_RSVG_CONVERT} --width ${size} --height ${size} --output ${_png} ${_svg}
    DEPENDS ${_svg}
    COMMENT "Icon ${size}x${size}"
    VERBATIM)
  list(APPEND _wr_icon_outputs ${_png})
endforeach()

# --- Man page, compressed without a name or a time stamp so the package repeats exactly ----------
set(_wr_man ${WR_DESKTOP_BUILD_DIR}/wrenchroll.6)
add_custom_command(OUTPUT ${_wr_man}.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/docs/wrenchroll.6 ${_wr_man}
  COMMAND gzip -9nf ${_wr_man}
  DEPENDS ${CMAKE_SOURCE_DIR}/docs/wrenchroll.6
  COMMENT "Man page wrenchroll.6.gz"
  VERBATIM)

configure_file(${WR_DESKTOP_SOURCE_DIR}/${WR_APP_ID}.metainfo.xml.in
  ${WR_DESKTOP_BUILD_DIR}/${WR_APP_ID}.metainfo.xml @ONLY)

add_custom_target(desktop-files ALL DEPENDS ${_wr_icon_outputs} ${_wr_man}.gz)

# --- Install rules ------------------------------------------------------------------------------
install(TARGETS wrenchroll RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${WR_RESOURCES_DIR} ${WR_STREAMING_DIR} DESTINATION ${WR_INSTALL_DATA_DIR})
install(FILES ${WR_DESKTOP_SOURCE_DIR}/${WR_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${WR_DESKTOP_BUILD_DIR}/${WR_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${WR_DESKTOP_BUILD_DIR}/icons DESTINATION ${CMAKE_INSTALL_DATADIR})
install(FILES ${WR_DESKTOP_SOURCE_DIR}/wrenchroll.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
  RENAME ${WR_APP_ID}.svg)
install(FILES ${_wr_man}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# --- Debian package: cpack -G DEB in the build folder ---------------------------------------------
set(CPACK_PACKAGE_NAME wrenchroll)
set(CPACK_PACKAGE_VENDOR Quorvale)
set(CPACK_PACKAGE_CONTACT "Quorvale <games@quorvale.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "vehicle building and driving game for small children")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Lines of the long description as Debian wants them, under 80 columns.
set(CPACK_PACKAGE_DESCRIPTION "A child picks one of 18 vehicles, builds it in a workshop by dragging its
parts onto blinking outlines, then drives it with one finger through a
side-scrolling level with 2D physics to the finish flag. Links that leave
the game wait behind a small sum for grown-ups.")
# The shared libraries' packages come from dpkg-shlibdeps; the fonts are opened by path, so they
# are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-wqy-microhei")
include(CPack)
