# The window backend driven for real under Xvfb: keys sent with xdotool, the window's pixels
# read back with ImageMagick. Skips (77) only where xvfb-run or xdotool is missing.
add_executable(window_probe tests/window/window_probe.cpp)
target_link_libraries(window_probe PRIVATE ondrevi2_core)

add_test(NAME window.sdl_backend
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/tests/window/window_test.sh $<TARGET_FILE:window_probe>)
set_tests_properties(window.sdl_backend PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180)
if(ONDREVI2_SANITIZE)
  # The X11, D-Bus and Mesa libraries under SDL leave allocations behind at exit that are not
  # ours; everything else the sanitizers check stays on.
  set_tests_properties(window.sdl_backend PROPERTIES ENVIRONMENT ASAN_OPTIONS=detect_leaks=0)
endif()

add_test(NAME window.program
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/tests/window/program_window_test.sh
          $<TARGET_FILE:ondrevi2> $<TARGET_FILE:ondrevi2-headless>)
set_tests_properties(window.program PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180)
if(ONDREVI2_SANITIZE)
  set_tests_properties(window.program PROPERTIES ENVIRONMENT ASAN_OPTIONS=detect_leaks=0)
endif()

# Ends from outside: SIGTERM, SIGINT and the close button (close_window plays the window manager).
add_executable(close_window tests/window/close_window.cpp)
target_link_libraries(close_window PRIVATE X11::X11)
add_test(NAME window.program_end
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/tests/window/program_end_test.sh
          $<TARGET_FILE:ondrevi2> $<TARGET_FILE:close_window>)
set_tests_properties(window.program_end PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180)
if(ONDREVI2_SANITIZE)
  set_tests_properties(window.program_end PROPERTIES ENVIRONMENT ASAN_OPTIONS=detect_leaks=0)
endif()
