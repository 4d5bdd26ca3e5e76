# The desktop files and the Debian package: `cpack -G DEB` in the build
# folder makes kelvora_VERSION_ARCH.deb from what `cmake --install` installs.
include(GNUInstallDirs)

# Manual pages and the changelog are installed compressed, as Debian's policy
# asks; -n leaves out the time stamp so that the package is reproducible.
find_program(KELVORA_GZIP gzip REQUIRED)
set(kelvora_packaging_dir ${CMAKE_BINARY_DIR}/packaging)
set(kelvora_gzipped)
foreach(source data/kelvora.1 data/kelvora-batch.1 data/debian/changelog)
  get_filename_component(name ${source} NAME)
  set(output ${kelvora_packaging_dir}/${name}.gz)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${kelvora_packaging_dir}
    COMMAND ${KELVORA_GZIP} -9n -c ${CMAKE_SOURCE_DIR}/${source} > ${output}
    DEPENDS ${CMAKE_SOURCE_DIR}/${source}
    VERBATIM)
  list(APPEND kelvora_gzipped ${output})
endforeach()
add_custom_target(kelvora_packaging_files ALL DEPENDS ${kelvora_gzipped})

set(kelvora_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/kelvora)
install(FILES ${kelvora_packaging_dir}/kelvora-batch.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${kelvora_packaging_dir}/changelog.gz ${CMAKE_SOURCE_DIR}/data/debian/copyright
  DESTINATION ${kelvora_doc_dir})
# The files the manual pages' examples name, where Debian keeps examples. They
# stay uncompressed so that the commands run on them as printed.
install(FILES ${CMAKE_SOURCE_DIR}/examples/example12.dat ${CMAKE_SOURCE_DIR}/examples/synthetic-sweep.AT2
  ${CMAKE_SOURCE_DIR}/examples/frame5.csv ${CMAKE_SOURCE_DIR}/examples/frame5-dampers.csv
  ${CMAKE_SOURCE_DIR}/examples/isolated6.csv DESTINATION ${kelvora_doc_dir}/examples)
if(TARGET kelvora_python)
  install(FILES ${CMAKE_SOURCE_DIR}/examples/python/parameter_study.py
    ${CMAKE_SOURCE_DIR}/examples/python/pushover_and_nonlinear.py ${CMAKE_SOURCE_DIR}/examples/python/ida_cluster.py
    DESTINATION ${kelvora_doc_dir}/examples/python)
endif()
if(TARGET kelvora)
  install(FILES ${kelvora_packaging_dir}/kelvora.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${CMAKE_SOURCE_DIR}/data/kelvora.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  install(FILES ${CMAKE_SOURCE_DIR}/data/org.example.kelvora.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelvora)
set(CPACK_PACKAGE_VENDOR "Kelvora developers")
set(CPACK_PACKAGE_CONTACT "Kelvora developers <dev@kelvora.example.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "natural periods and mode shapes of shear buildings")
set(CPACK_PACKAGE_DESCRIPTION
  "Kelvora computes the natural periods, frequencies and mode shapes of an\n\
n-story shear building, with one lumped mass per floor and one shear\n\
stiffness per story, by the cyclic Jacobi method. The window shows the\n\
story table, the modes and a drawing of each mode shape; the batch tool\n\
kelvora-batch does the same without a display, and the Python module\n\
kelvora (import kelvora) from scripts and notebooks.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://kelvora.example.org)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The toolkit's own texts (file dialogs, standard buttons) in Chinese; the
# window runs without it, in English there. The calculation report names
# WenQuanYi Micro Hei, which shows its Chinese captions.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, fonts-wqy-microhei")
# The Python module: the interpreter it was built for and numpy; Dask and
# matplotlib only for kelvora.dask and the examples.
if(TARGET kelvora_python)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "python3 (>= ${Python_VERSION_MAJOR}.${Python_VERSION_MINOR}), python3 (<< ${Python_VERSION_MAJOR}.${kelvora_python_next_minor}), python3-numpy")
  set(CPACK_DEBIAN_PACKAGE_SUGGESTS "python3-distributed, python3-matplotlib")
endif()
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
include(CPack)
