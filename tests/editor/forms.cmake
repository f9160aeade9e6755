# The quiz's settings form and the word list import, each without the editor's window.
find_package(Qt6 REQUIRED COMPONENTS Test)
ardevo_test(editor_forms_test OFFSCREEN
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/quiz_settings_form_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/list_import_dialog_test.cpp
  LIBS ardevo_editor Qt6::Test)
