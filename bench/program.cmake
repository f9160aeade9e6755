# Figures of the program itself (included from bench/CMakeLists.txt when the Qt program is
# built): answer judged to next question shown, in process; and the whole-process start-up
# of a replay on the largest quiz (`cmake --build BUILD --target startup_bench`).
add_executable(answer_bench ${CMAKE_CURRENT_LIST_DIR}/answer_bench.cpp)
target_link_libraries(answer_bench PRIVATE ardevo_app benchmark::benchmark)
target_compile_features(answer_bench PRIVATE cxx_std_20)
target_compile_definitions(answer_bench PRIVATE ARDEVO_BINARY_DIR="${PROJECT_BINARY_DIR}")
add_dependencies(answer_bench ardevo-make ardevo-gen-large)

add_custom_target(startup_bench
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/startup_bench.sh ${PROJECT_BINARY_DIR}
  DEPENDS ardevo ardevo-make ardevo-gen-large ardevo-dump
  USES_TERMINAL)

# The progress dialog opened on a history of 100,000 answers: the report and the dialog made.
add_executable(progress_bench ${CMAKE_CURRENT_LIST_DIR}/progress_bench.cpp)
target_link_libraries(progress_bench PRIVATE ardevo_progress_dialog benchmark::benchmark)

# The quiz editor on the largest quiz: opened as "Modifier le quiz" opens it, and saved.
add_executable(editor_bench ${CMAKE_CURRENT_LIST_DIR}/editor_bench.cpp)
target_link_libraries(editor_bench PRIVATE ardevo_editor benchmark::benchmark)
