# Workbook templates of the data folder, written through the spreadsheet layer. Not part of
# the normal build (it needs a running office): `cmake --build build --target templates`
# rewrites the files in the repository's baza/, to be committed.
add_executable(mktemplates ${CMAKE_CURRENT_LIST_DIR}/mktemplates.cpp
               ${CMAKE_CURRENT_LIST_DIR}/templates_docs.cpp
               ${CMAKE_CURRENT_LIST_DIR}/templates_import.cpp
               ${CMAKE_CURRENT_LIST_DIR}/templates_save.cpp
               ${CMAKE_CURRENT_LIST_DIR}/templates_publications.cpp)
target_link_libraries(mktemplates PRIVATE vendaro_platform)
add_custom_target(templates
  COMMAND mktemplates ${CMAKE_SOURCE_DIR}/baza
  DEPENDS mktemplates
  COMMENT "Writing the workbook templates into baza/")
