# Module signatures: the signing tool, the key built into the program and the sample report
# writer. A build given VENDARO_SIGNING_KEY (a secret key file made by `vendaro-sign keygen`)
# trusts and signs with that key; otherwise a development key pair is made once in the build
# folder (never committed) and signs the sample modules of this build.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET GLOBAL libsodium)

set(VENDARO_SIGNING_KEY "" CACHE FILEPATH
    "Secret key that signs the shipped modules and whose public key the program trusts")
if(VENDARO_SIGNING_KEY)
  if(NOT EXISTS ${VENDARO_SIGNING_KEY})
    message(FATAL_ERROR "VENDARO_SIGNING_KEY: ${VENDARO_SIGNING_KEY} does not exist")
  endif()
  set(VENDARO_MODULE_SECRET ${VENDARO_SIGNING_KEY})
else()
  set(VENDARO_MODULE_SECRET ${CMAKE_BINARY_DIR}/signing/dev.key)
endif()
set(VENDARO_MODULE_PUBLIC ${CMAKE_BINARY_DIR}/signing/module.pub)
set(VENDARO_MODULE_KEY_HEADER ${CMAKE_BINARY_DIR}/generated/module_key.h)

add_executable(vendaro-sign ${CMAKE_SOURCE_DIR}/tools/vendaro_sign.cpp
               ${CMAKE_SOURCE_DIR}/src/extensions/sigfile.cpp
               ${CMAKE_SOURCE_DIR}/src/platform/whole_file.cpp)
target_include_directories(vendaro-sign PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(vendaro-sign PRIVATE Qt6::Core PkgConfig::SODIUM)

add_executable(mkreport ${CMAKE_SOURCE_DIR}/tools/mkreport.cpp ${CMAKE_SOURCE_DIR}/tools/ods_basic.cpp)
target_link_libraries(mkreport PRIVATE Qt6::Core)

# --keep: an existing secret stays; only a missing development key is made.
add_custom_command(
  OUTPUT ${VENDARO_MODULE_KEY_HEADER} ${VENDARO_MODULE_PUBLIC}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/signing
  COMMAND vendaro-sign keygen ${VENDARO_MODULE_SECRET} ${VENDARO_MODULE_PUBLIC} --keep
  COMMAND vendaro-sign header ${VENDARO_MODULE_PUBLIC} ${VENDARO_MODULE_KEY_HEADER}
  DEPENDS vendaro-sign
  COMMENT "Module signing key")
add_custom_target(module_key DEPENDS ${VENDARO_MODULE_KEY_HEADER})
add_dependencies(vendaro_core module_key)
target_link_libraries(vendaro_core PUBLIC PkgConfig::SODIUM)
