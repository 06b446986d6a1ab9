# The page's constants that mirror the program's C++, written at build time (cmake -P) as an ES
# module the page's bundle imports as 'generated/page_constants.js': the measure view's slots
# and point marks (src/measure), which screen is shown and what a wait for a key asks
# (src/platform), and the names of the program's events (src/frontends/web/page_api.h).
#
# Variables: SOURCE (the src/ folder), OUT (the module written).

# The enumerators of enum `name` in `file` (kName, Name or kName = N, one or more a line; comments
# ignored), as a frozen object of lowerCamel names: kPointsWritten is pointsWritten.
function(enum_object file name out)
  file(READ ${SOURCE}/${file} text)
  string(REGEX MATCH "enum (class )?${name} {[^}]*}" body "${text}")
  if(body STREQUAL "")
    message(FATAL_ERROR "${file} defines no enum ${name}")
  endif()
  string(REGEX REPLACE "//[^\n]*" "" body "${body}")
  string(REGEX REPLACE "^enum (class )?${name} {" "" body "${body}")
  string(REPLACE "}" "" body "${body}")
  string(REGEX REPLACE "[ \n]+" "" body "${body}")
  string(REPLACE "," ";" entries "${body}")
  set(value 0)
  set(members "")
  foreach(entry IN LISTS entries)
    if(entry STREQUAL "")
      continue()
    endif()
    if(NOT entry MATCHES "^k?([A-Z])([A-Za-z0-9]*)(=([0-9]+))?$")
      message(FATAL_ERROR "${file}: enum ${name}: cannot read ${entry}")
    endif()
    string(TOLOWER ${CMAKE_MATCH_1} first)
    set(key "${first}${CMAKE_MATCH_2}")
    if(NOT "${CMAKE_MATCH_4}" STREQUAL "")
      set(value ${CMAKE_MATCH_4})
    endif()
    list(APPEND members "${key}: ${value}")
    math(EXPR value "${value} + 1")
  endforeach()
  list(JOIN members ", " joined)
  set(${out} "Object.freeze({${joined}})" PARENT_SCOPE)
endfunction()

# The page's events: `inline constexpr char kName[] = "ondrevi2:name";` lines.
function(event_object file out)
  file(STRINGS ${SOURCE}/${file} lines REGEX "^inline constexpr char k[A-Za-z]+\\[\\] = \"[^\"]+\";$")
  set(members "")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "k([A-Z])([A-Za-z]*)\\[\\] = (\"[^\"]+\")" ignored "${line}")
    string(TOLOWER ${CMAKE_MATCH_1} first)
    list(APPEND members "${first}${CMAKE_MATCH_2}: ${CMAKE_MATCH_3}")
  endforeach()
  if(members STREQUAL "")
    message(FATAL_ERROR "${file} names no event")
  endif()
  list(JOIN members ", " joined)
  string(REPLACE "\"" "'" joined "${joined}")
  set(${out} "Object.freeze({${joined}})" PARENT_SCOPE)
endfunction()

enum_object(measure/page_feed.h ViewSlot view_slot)
enum_object(measure/run_measure.h PointMark point_mark)
enum_object(platform/shown_screen.h ShownScreen program_screen)
enum_object(platform/keyboard.h KeyQuestion program_question)
event_object(frontends/web/page_api.h program_event)

file(WRITE ${OUT}.new "// Made by cmake/page_constants.cmake from the program's C++ at build time.
// measure::ViewSlot, the measure view's header (viewHeader: its size in doubles)
export const ViewSlot = ${view_slot};
// measure::PointMark, the third double of a point
export const PointMark = ${point_mark};
// platform::ShownScreen and platform::KeyQuestion, as ondrevi2_program_state() gives them
export const ProgramScreen = ${program_screen};
export const ProgramQuestion = ${program_question};
// frontends::page_event, the types of the program's CustomEvents on the document
export const ProgramEvent = ${program_event};
")
# Unchanged, the file keeps its time, and the bundle is not made again.
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.new)
