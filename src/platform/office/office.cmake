# The spreadsheet layer: C++ UNO over a hidden LibreOffice. Included from
# src/platform/CMakeLists.txt after vendaro_platform exists.
find_package(Threads REQUIRED)
set(VENDARO_LO_PROGRAM /usr/lib/libreoffice/program CACHE PATH "LibreOffice program folder")
set(VENDARO_LO_SDK /usr/lib/libreoffice/sdk CACHE PATH "LibreOffice SDK folder")

file(GLOB VENDARO_OFFICE_SOURCES CONFIGURE_DEPENDS
     ${CMAKE_CURRENT_LIST_DIR}/*.cpp ${CMAKE_CURRENT_LIST_DIR}/*.h)
target_sources(vendaro_platform PRIVATE ${VENDARO_OFFICE_SOURCES})

# UNO headers are generated, not shipped: all types at once take about a second.
set(VENDARO_UNO_HEADERS ${CMAKE_BINARY_DIR}/uno-headers)
add_custom_command(
  OUTPUT ${VENDARO_UNO_HEADERS}/stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${VENDARO_UNO_HEADERS}/com
  COMMAND ${VENDARO_LO_SDK}/bin/cppumaker -Gc -O${VENDARO_UNO_HEADERS}
          ${VENDARO_LO_PROGRAM}/types.rdb ${VENDARO_LO_PROGRAM}/types/offapi.rdb
  COMMAND ${CMAKE_COMMAND} -E touch ${VENDARO_UNO_HEADERS}/stamp
  DEPENDS ${VENDARO_LO_PROGRAM}/types.rdb ${VENDARO_LO_PROGRAM}/types/offapi.rdb
  COMMENT "Generating UNO headers")
add_custom_target(vendaro_uno_headers DEPENDS ${VENDARO_UNO_HEADERS}/stamp)
add_dependencies(vendaro_platform vendaro_uno_headers)

# Only the layer's own sources see UNO; its public headers are plain Qt.
set_source_files_properties(${VENDARO_OFFICE_SOURCES} PROPERTIES
  INCLUDE_DIRECTORIES "${VENDARO_UNO_HEADERS};${VENDARO_LO_SDK}/include"
  COMPILE_DEFINITIONS "LINUX;UNX;GCC;CPPU_ENV=gcc3;VENDARO_LO_PROGRAM=\"${VENDARO_LO_PROGRAM}\"")
if(VENDARO_SANITIZE)
  # The bridge's proxies are not C++ objects of the interface type, so the vptr check would
  # report every UNO call.
  set_source_files_properties(${VENDARO_OFFICE_SOURCES} PROPERTIES COMPILE_OPTIONS -fno-sanitize=vptr)
endif()
# Full paths put the program folder into the RPATH, where libreglo.so and friends live.
target_link_libraries(vendaro_platform PUBLIC
  ${VENDARO_LO_PROGRAM}/libuno_cppuhelpergcc3.so.3
  ${VENDARO_LO_PROGRAM}/libuno_cppu.so.3
  ${VENDARO_LO_PROGRAM}/libuno_salhelpergcc3.so.3
  ${VENDARO_LO_PROGRAM}/libuno_sal.so.3
  Qt6::Pdf Qt6::PdfWidgets Threads::Threads)

