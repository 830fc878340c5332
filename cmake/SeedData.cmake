# build/baza is the user's data once it exists: seeding only adds files that are missing.
# build/seed/baza is the pristine copy (repository baza/ plus the generated record files)
# that tests start from: the sample shop. build/seed/shop/baza is what a new shop starts
# with: the same without the sample data.
set(VENDARO_SEED_DIR ${CMAKE_BINARY_DIR}/seed/baza)
set(VENDARO_SHOP_SEED_DIR ${CMAKE_BINARY_DIR}/seed/shop/baza)
set(VENDARO_DATA_DIR ${CMAKE_BINARY_DIR}/baza)

execute_process(COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_SOURCE_DIR}/baza -DDST=${VENDARO_DATA_DIR}
                        -P ${CMAKE_SOURCE_DIR}/cmake/CopyMissing.cmake)

file(GLOB VENDARO_SAMPLE_TEXTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/sample/*.tsv)
file(GLOB VENDARO_SHOP_TEXTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/shop/*.tsv)
file(GLOB_RECURSE VENDARO_BAZA_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/baza/*)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/seed/stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${VENDARO_SEED_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/baza ${VENDARO_SEED_DIR}
  COMMAND mkvdb ${VENDARO_SEED_DIR} ${VENDARO_SAMPLE_TEXTS}
  # The sample modules, signed by this build's key (cmake/Modules.cmake).
  COMMAND mkreport ${VENDARO_SEED_DIR}/macros/Vba/calc.ods ${CMAKE_SOURCE_DIR}/tools/sample/calc_report.bas
  COMMAND vendaro-sign sign ${VENDARO_MODULE_SECRET} ${VENDARO_SEED_DIR}/macros/Vba/calc.ods
  COMMAND vendaro-sign sign ${VENDARO_MODULE_SECRET} ${VENDARO_SEED_DIR}/macros/Kelvo/calc.kvs
  COMMAND ${CMAKE_COMMAND} -DSRC=${VENDARO_SEED_DIR} -DDST=${VENDARO_SHOP_SEED_DIR}
          -P ${CMAKE_SOURCE_DIR}/cmake/ShopSeed.cmake
  COMMAND mkvdb ${VENDARO_SHOP_SEED_DIR} ${VENDARO_SHOP_TEXTS}
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/seed/stamp
  DEPENDS mkvdb mkreport vendaro-sign ${VENDARO_MODULE_PUBLIC} ${CMAKE_SOURCE_DIR}/tools/sample/calc_report.bas
          ${VENDARO_SAMPLE_TEXTS} ${VENDARO_SHOP_TEXTS} ${VENDARO_BAZA_FILES}
          ${CMAKE_SOURCE_DIR}/cmake/ShopSeed.cmake
  COMMENT "Building the pristine data folder")
add_custom_target(seed_data ALL
  COMMAND ${CMAKE_COMMAND} -DSRC=${VENDARO_SEED_DIR} -DDST=${VENDARO_DATA_DIR}
          -P ${CMAKE_SOURCE_DIR}/cmake/CopyMissing.cmake
  DEPENDS ${CMAKE_BINARY_DIR}/seed/stamp
  COMMENT "Adding missing files to build/baza")

# The operator's help file lives beside the program.
configure_file(${CMAKE_SOURCE_DIR}/src/shell/help/help.html ${CMAKE_BINARY_DIR}/help.html COPYONLY)
