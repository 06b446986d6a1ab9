# The browser edition's folder of static files, made at build time (cmake -P):
#
#   index.html, page/*.js, page/**.css  the page: its bundled modules and its style
#   explore/*.css                       the Explore view's style
#   vendor/mp4-muxer-5.2.2/             what the page's MP4 recordings are muxed with
#   ondrevi2.js, ondrevi2.wasm          the program
#   manifest.webmanifest, icons/        what installs the page as an app
#   sw.js                               the service worker that keeps these files offline
#   ondrevi2.html                       the edition for offline use: all of it in one file
#
# Variables: WEB (the web/ folder), BUNDLE (the folder of the page's bundled modules: main.js
# and head.js), ICONS (packaging/icons), PROGRAM_JS and PROGRAM_WASM (the program for the page),
# SINGLE_JS (the program with its module inside), SITE (the folder made).

file(REMOVE_RECURSE ${SITE})
file(MAKE_DIRECTORY ${SITE}/page ${SITE}/icons)

file(READ ${WEB}/index.html page)
file(WRITE ${SITE}/index.html "${page}")
# The page's style by its place under web/, its scripts as the bundle makes them, both as
# index.html loads them; source_of_<name> says where each comes from.
file(GLOB_RECURSE styles RELATIVE ${WEB} ${WEB}/page/*.css ${WEB}/explore/*.css)
set(page_files "")
foreach(name IN LISTS styles)
  list(APPEND page_files ${name})
  set(source_of_${name} ${WEB}/${name})
endforeach()
foreach(name IN ITEMS head.js main.js)
  list(APPEND page_files page/${name})
  set(source_of_page/${name} ${BUNDLE}/${name})
endforeach()
foreach(name IN LISTS page_files)
  get_filename_component(folder ${name} DIRECTORY)
  file(COPY ${source_of_${name}} DESTINATION ${SITE}/${folder})
endforeach()
set(muxer vendor/mp4-muxer-5.2.2/mp4-muxer.js)
file(COPY ${WEB}/vendor/mp4-muxer-5.2.2 DESTINATION ${SITE}/vendor)
file(COPY ${PROGRAM_JS} ${PROGRAM_WASM} DESTINATION ${SITE})
file(COPY ${WEB}/page/manifest.webmanifest DESTINATION ${SITE})
file(COPY_FILE ${ICONS}/org.ondrevi2.Ondrevi2.svg ${SITE}/icons/ondrevi2.svg)
file(COPY_FILE ${ICONS}/png/256.png ${SITE}/icons/ondrevi2-256.png)

# The edition for offline use: the page's style and scripts written into it, the muxer (which
# the served page loads only for an MP4 recording) and the program last. Text that would end a
# script or style early cannot be written in.
function(inline_text file out)
  file(READ ${file} text)
  string(TOLOWER "${text}" lower)
  string(FIND "${lower}" "</script" script_end)
  string(FIND "${lower}" "</style" style_end)
  string(FIND "${lower}" "<!--" comment)
  if(NOT script_end EQUAL -1 OR NOT style_end EQUAL -1 OR NOT comment EQUAL -1)
    message(FATAL_ERROR "${file} holds text that cannot stand in a script of ondrevi2.html")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(single "${page}")
foreach(name IN LISTS page_files)
  inline_text(${source_of_${name}} text)
  if(name MATCHES "\\.css$")
    set(tag "<link rel=\"stylesheet\" href=\"${name}\">")
    set(inline "<style>\n${text}</style>")
  else()
    set(tag "<script src=\"${name}\"></script>")
    set(inline "<script>\n${text}</script>")
  endif()
  string(FIND "${single}" "${tag}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "web/index.html does not load ${name} as ${tag}")
  endif()
  string(REPLACE "${tag}" "${inline}" single "${single}")
endforeach()

# The icon as a data URL; no manifest (an app is installed from the served page).
file(READ ${ICONS}/org.ondrevi2.Ondrevi2.svg icon)
string(REGEX REPLACE "<!--[^>]*-->" "" icon "${icon}")
string(REGEX REPLACE "<\\?xml[^>]*\\?>" "" icon "${icon}")
string(REGEX REPLACE "[\r\n]+ *" " " icon "${icon}")
string(STRIP "${icon}" icon)
string(REPLACE "%" "%25" icon "${icon}")
string(REPLACE "#" "%23" icon "${icon}")
string(REPLACE "\"" "'" icon "${icon}")
string(REPLACE "<" "%3C" icon "${icon}")
string(REPLACE ">" "%3E" icon "${icon}")
function(replace_in_single from to)
  string(FIND "${single}" "${from}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "web/index.html lacks ${from}")
  endif()
  string(REPLACE "${from}" "${to}" single "${single}")
  set(single "${single}" PARENT_SCOPE)
endfunction()
replace_in_single("<link rel=\"icon\" href=\"icons/ondrevi2.svg\" type=\"image/svg+xml\">"
  "<link rel=\"icon\" href=\"data:image/svg+xml,${icon}\" type=\"image/svg+xml\">")
replace_in_single("<link rel=\"manifest\" href=\"manifest.webmanifest\">\n" "")
replace_in_single("<meta name=\"ondrevi2-edition\" content=\"site\">"
  "<meta name=\"ondrevi2-edition\" content=\"offline\">")

inline_text(${WEB}/${muxer} muxer_text)
inline_text(${SINGLE_JS} program)
string(FIND "${single}" "</body>" end REVERSE)
string(SUBSTRING "${single}" 0 ${end} before)
string(SUBSTRING "${single}" ${end} -1 after)
set(single "${before}<script>\n${muxer_text}</script>\n<script>\n${program}</script>\n${after}")
file(WRITE ${SITE}/ondrevi2.html "${single}")

# The service worker keeps every file the page loads and the edition for offline use its link
# offers, and names its cache by their contents.
set(kept ./ index.html ondrevi2.js ondrevi2.wasm manifest.webmanifest icons/ondrevi2.svg
  icons/ondrevi2-256.png ${muxer} ${page_files} ondrevi2.html)
set(hashes "")
set(quoted "")
foreach(name IN LISTS kept)
  if(name STREQUAL "./")
    file(SHA256 ${SITE}/index.html hash)
  else()
    file(SHA256 ${SITE}/${name} hash)
    string(APPEND hashes "${name} ${hash}\n")
  endif()
  list(APPEND quoted "['${name}', '${hash}']")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING ${version} 0 16 version)
list(JOIN quoted ", " files)
file(READ ${WEB}/page/service_worker.template.js worker)
string(REPLACE "@VERSION@" "${version}" worker "${worker}")
string(REPLACE "['@FILES@', '']" "${files}" worker "${worker}")
file(WRITE ${SITE}/sw.js "${worker}")
