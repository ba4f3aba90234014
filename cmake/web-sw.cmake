# Writes the page's service worker: sw.js.in with the files it keeps and
# their SHA-256, and a build name made of their digests.
#   cmake -DTEMPLATE=sw.js.in -DOUTPUT=sw.js -DDIR=<build folder> -DFILES=a;b;c -P web-sw.cmake
set(digests "")
set(list "")
foreach(name IN LISTS FILES)
  file(SHA256 "${DIR}/${name}" digest)
  string(APPEND digests "${digest}")
  string(APPEND list "'${name}': '${digest}', ")
endforeach()
string(SHA256 build "${digests}")
string(SUBSTRING "${build}" 0 16 KURURIRA_WEB_BUILD)
string(REGEX REPLACE ", $" "" KURURIRA_WEB_FILES "${list}")
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
