# Plugin modules for the runner's tests, built as real shared libraries: one that implements
# the module interface, one for another interface, one that names our IID but lacks the
# interface, and a plain library without plugin metadata. The last three note in a marker
# file when their code runs at all, so a test can tell that it never was loaded.
set(VENDARO_TEST_PLUGIN_DIR ${CMAKE_CURRENT_BINARY_DIR}/test_plugins)
function(vendaro_test_plugin name)
  add_library(${name} MODULE ${CMAKE_CURRENT_LIST_DIR}/${name}.cpp)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE Qt6::Core)
  set_target_properties(${name} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${VENDARO_TEST_PLUGIN_DIR})
  add_dependencies(tests_extensions ${name})
endfunction()
vendaro_test_plugin(good_module)
vendaro_test_plugin(other_iid_module)
vendaro_test_plugin(no_interface_module)
vendaro_test_plugin(plain_library)
target_compile_definitions(tests_extensions PRIVATE VENDARO_TEST_PLUGIN_DIR="${VENDARO_TEST_PLUGIN_DIR}")
# Both areas sign modules with the build's key; the office tests also write report modules.
foreach(area tests_extensions tests_office)
  if(TARGET ${area})
    target_compile_definitions(${area} PRIVATE VENDARO_MODULE_SECRET="${VENDARO_MODULE_SECRET}")
    target_sources(${area} PRIVATE ${CMAKE_SOURCE_DIR}/tools/ods_basic.cpp)
    target_include_directories(${area} PRIVATE ${CMAKE_SOURCE_DIR}/tools)
  endif()
endforeach()
