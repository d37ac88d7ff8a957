# SPDX-License-Identifier: MIT
# The manifest and the service worker of the installable page. The worker's cache is named after
# the contents of the page and its module, so that a new page replaces the old one at its next
# visit.
cmake_minimum_required(VERSION 3.25)
set(contents "")
foreach(file IN ITEMS index.html ${SITE_MODULE}.wasm)
  file(SHA256 ${SITE}/${file} file_hash)
  string(APPEND contents "${file_hash} ${file}\n")
endforeach()
string(SHA256 page_hash "${contents}")
string(SUBSTRING ${page_hash} 0 16 CACHE_NAME)
set(CACHE_NAME "tubolin-${VERSION}-${CACHE_NAME}")
configure_file(${SOURCE_DIR}/manifest.webmanifest.in ${SITE}/manifest.webmanifest @ONLY)
configure_file(${SOURCE_DIR}/sw.js.in ${SITE}/sw.js @ONLY)
