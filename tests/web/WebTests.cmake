# SPDX-License-Identifier: MIT
# The page in headless Chromium, driven through chromedriver by tests/web/page_test.py: one browser
# for each group of tests. Included by tests/CMakeLists.txt in the web build.
find_program(TUBOLIN_CHROMIUM chromium REQUIRED)
find_program(TUBOLIN_CHROMEDRIVER chromedriver REQUIRED)
# Debian's Python, which has python3-selenium, whatever python3 comes first on the PATH.
set(TUBOLIN_WEB_PYTHON /usr/bin/python3 CACHE FILEPATH "Python with Debian's python3-selenium")
# axe-core from npm, installed by scripts/web-test.
set(TUBOLIN_AXE ${PROJECT_BINARY_DIR}/test-tools/node_modules/axe-core/axe.min.js
    CACHE FILEPATH "axe-core's axe.min.js")

set(web_test_environment
    TUBOLIN_WEB_PAGE=${TUBOLIN_WEB_PAGE}
    TUBOLIN_WEB_SITE=${TUBOLIN_WEB_SITE}
    TUBOLIN_AXE=${TUBOLIN_AXE}
    TUBOLIN_SCREENSHOTS=${PROJECT_BINARY_DIR}/screenshots
    TUBOLIN_CHROMIUM=${TUBOLIN_CHROMIUM}
    TUBOLIN_CHROMEDRIVER=${TUBOLIN_CHROMEDRIVER}
    PYTHONDONTWRITEBYTECODE=1)

# Test name, then the test classes it runs.
set(web_tests
    "web_window WindowTest"
    "web_on_top AlwaysOnTopTest"
    "web_comma_locale CommaLocaleTest LanguageChangeTest"
    "web_site SiteTest"
    "web_phone_and_desktop TouchTest ScreenshotTest")
foreach(web_test IN LISTS web_tests)
  separate_arguments(web_test)
  list(POP_FRONT web_test name)
  add_test(NAME ${name} COMMAND ${TUBOLIN_WEB_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/web/page_test.py
                                ${web_test})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${web_test_environment}" TIMEOUT 300)
endforeach()

add_test(NAME web_page_size
         COMMAND ${CMAKE_COMMAND} -DPAGE=${TUBOLIN_WEB_PAGE} -DMAX_BYTES=153600
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/web/CheckPageSize.cmake)
