# SPDX-License-Identifier: MIT
# The manifest and the service worker of the installable page. The worker's cache is named after
# the page's contents, so that a new page replaces the old one at its next visit.
cmake_minimum_required(VERSION 3.25)
file(SHA256 ${SITE}/index.html page_hash)
string(SUBSTRING ${page_hash} 0 16 CACHE_NAME)
set(CACHE_NAME "tubolin-${VERSION}-${CACHE_NAME}")
configure_file(${SOURCE_DIR}/manifest.webmanifest.in ${SITE}/manifest.webmanifest @ONLY)
configure_file(${SOURCE_DIR}/sw.js.in ${SITE}/sw.js @ONLY)
