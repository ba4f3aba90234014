# Linux: the SDL platform on its offscreen drivers, the real program in
# windows under Xvfb and its faults, fuzzing, installing, the art.
target_sources(replay_test PRIVATE replays/recording_posix_test.cpp replays/kept_posix_test.cpp)

# The SDL platform itself, on SDL's offscreen video and dummy audio drivers.
add_executable(platform_test platform/drawing_test.cpp platform/text_test.cpp platform/pacing_test.cpp
  platform/input_test.cpp platform/question_test.cpp platform/sound_test.cpp platform/assets_test.cpp
  platform/clock_test.cpp platform/settings_test.cpp platform/scaling_test.cpp platform/gamepad_test.cpp
  platform/pointer_test.cpp platform/decoder_bounds_test.cpp platform/scratch_folders.cpp)
target_link_libraries(platform_test PRIVATE game platform_sdl generated GTest::gtest_main)
add_test(NAME platform COMMAND platform_test WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
set_tests_properties(platform PROPERTIES LABELS quick ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
# Run as a player would run it by hand, with nothing pointing elsewhere: the
# home folder it is given stays untouched.
add_test(NAME platform_by_hand COMMAND sh -c
  "rm -rf \"$1\" && mkdir -p \"$1\" && env -u XDG_CONFIG_HOME -u XDG_RUNTIME_DIR HOME=\"$1\" \"$2\" --gtest_filter='Volume.*:Scaled.*' >/dev/null && [ -z \"$(ls -A \"$1\")\" ]"
  sh ${CMAKE_BINARY_DIR}/by-hand-home $<TARGET_FILE:platform_test>)
set_tests_properties(platform_by_hand PROPERTIES LABELS quick WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
  ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")

# The real program under Xvfb, driven by xdotool. Each test writes only in
# its own folder of window-tests/ (traces, logs, screenshots), so two running
# at once share no file.
# --check on a table of recordings, on no display (the headless program runs
# the same table).
add_test(NAME check COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/replays/check.sh $<TARGET_FILE:kururira>
  ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/check-tests)
set_tests_properties(check PROPERTIES LABELS quick WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})

# A window manager that loses every window, for the start's test.
add_executable(lost_maps window/lost_maps.cpp)
target_link_libraries(lost_maps PRIVATE PkgConfig::POSIX_OS)
foreach(script spine controls gameover faults replay pause scale pointer help start kept day)
  add_test(NAME window_${script}
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/window/${script}.sh
      $<IF:$<STREQUAL:${script},spine>,$<TARGET_FILE:kururira>,$<TARGET_FILE:kururira_traced>>
      ${CMAKE_BINARY_DIR}/window-tests/${script} $<TARGET_FILE:lost_maps>)
  set_tests_properties(window_${script} PROPERTIES TIMEOUT 900 LABELS window)
endforeach()
# Tests that keep both cores busy run alone, never beside a window test,
# whose game must keep up with xdotool: the faults (five games at a time) and
# the soak (a sanitized build spends a minute and a half at full speed).
set_tests_properties(window_faults soak PROPERTIES RUN_SERIAL TRUE)

# The fuzz target, in a clang build of its own (scripts/fuzz.sh).
if(KURURIRA_FUZZ)
  add_executable(loop_fuzz fuzz/loop_fuzz.cpp)
  target_link_libraries(loop_fuzz PRIVATE game scripted_platform)
  target_link_options(loop_fuzz PRIVATE -fsanitize=fuzzer)
  add_executable(replay_fuzz fuzz/replay_fuzz.cpp)
  target_link_libraries(replay_fuzz PRIVATE journal)
  target_link_options(replay_fuzz PRIVATE -fsanitize=fuzzer)
endif()

# Installing: data lookup from any folder, the install tree and the package.
add_test(NAME window_install
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/window/install.sh $<TARGET_FILE:kururira> ${CMAKE_BINARY_DIR}/window-tests/install
    ${CMAKE_BINARY_DIR} $<IF:$<BOOL:${KURURIRA_LINUX_LIBS}>,own,system>)
set_tests_properties(window_install PROPERTIES TIMEOUT 300 LABELS window)

# The third-party cache mends the entries a stopped or meddled-with run
# leaves, in a cache folder of its own. It builds (both cores): alone. A
# script's test: once, not again in the sanitized build.
if(NOT KURURIRA_SANITIZE)
  add_test(NAME third_party_cache COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/third-party/cache.sh
    ${CMAKE_BINARY_DIR}/third-party-cache)
  set_tests_properties(third_party_cache PROPERTIES TIMEOUT 900 RUN_SERIAL TRUE)
endif()

# The panel colours, measured on the shipped pictures.
pkg_check_modules(SDL2_IMAGE_ONLY REQUIRED IMPORTED_TARGET sdl2 SDL2_image)
add_executable(colour_check art/colour_check.cpp)
target_link_libraries(colour_check PRIVATE PkgConfig::SDL2_IMAGE_ONLY)
add_test(NAME colours COMMAND colour_check ${CMAKE_SOURCE_DIR}/dat/pictures)
set_tests_properties(colours PROPERTIES LABELS quick)

# The README's table of keys says what the one list (packaging/keys.txt) says.
add_test(NAME keys_listed COMMAND ${CMAKE_COMMAND} -DCHECK_TABLE=${CMAKE_SOURCE_DIR}/README.md
  -P ${CMAKE_SOURCE_DIR}/cmake/keys.cmake)
set_tests_properties(keys_listed PROPERTIES LABELS quick)

# The files the docs name are there.
add_test(NAME docs_paths COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/docs/paths.sh ${CMAKE_SOURCE_DIR})
set_tests_properties(docs_paths PROPERTIES LABELS quick)
