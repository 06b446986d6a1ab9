# libFuzzer targets (ONDREVI2_FUZZ=ON, clang): the whole program run in-process on hostile
# video.dat contents and key scripts. Build them by name; see .ci/run for how they are run.
if(NOT ONDREVI2_FUZZ)
  return()
endif()

add_library(ondrevi2_fuzz_run STATIC fuzz/fuzz_run.cpp)
target_link_libraries(ondrevi2_fuzz_run PUBLIC ondrevi2_core)

foreach(fuzzer IN ITEMS video_dat_fuzzer keys_fuzzer)
  add_executable(${fuzzer} fuzz/${fuzzer}.cpp)
  target_link_libraries(${fuzzer} PRIVATE ondrevi2_fuzz_run)
  target_link_options(${fuzzer} PRIVATE -fsanitize=fuzzer)
endforeach()
