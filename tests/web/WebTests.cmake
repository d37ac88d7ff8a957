# SPDX-License-Identifier: MIT
# The page in three browser engines, driven by tests/web/page_test.py: headless Chromium through
# chromedriver, headless Firefox ESR through puppeteer-core over WebDriver BiDi, and WebKitGTK's
# MiniBrowser through WebKitWebDriver under Xvfb. One browser for each group of tests. Included by
# tests/CMakeLists.txt in the web build.
find_program(TUBOLIN_CHROMIUM chromium REQUIRED)
find_program(TUBOLIN_CHROMEDRIVER chromedriver REQUIRED)
find_program(TUBOLIN_FIREFOX firefox-esr REQUIRED)
find_program(TUBOLIN_WEBKIT_DRIVER WebKitWebDriver REQUIRED)
find_program(TUBOLIN_XVFB Xvfb REQUIRED)
find_program(TUBOLIN_LOCALEDEF localedef REQUIRED)
find_program(TUBOLIN_NODE node REQUIRED)
find_program(TUBOLIN_JAVA java REQUIRED)
# The site's web server: Debian's nginx with its brotli module, started by the tests themselves.
find_program(TUBOLIN_NGINX nginx PATHS /usr/sbin REQUIRED)
find_file(TUBOLIN_NGINX_BROTLI ngx_http_brotli_static_module.so PATHS /usr/lib/nginx/modules
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_program(TUBOLIN_CURL curl REQUIRED)
# WebKitGTK's browser lives in the library's own folder, named after the architecture.
file(GLOB webkit_folders LIST_DIRECTORIES true /usr/lib/*/webkit2gtk-4.1)
find_program(TUBOLIN_MINIBROWSER MiniBrowser PATHS ${webkit_folders} NO_DEFAULT_PATH REQUIRED)
# Debian's Python, which has python3-selenium, whatever python3 comes first on the PATH.
set(TUBOLIN_WEB_PYTHON /usr/bin/python3 CACHE FILEPATH "Python with Debian's python3-selenium")
# axe-core, puppeteer-core, Lighthouse and the Nu Html Checker from npm, installed by
# scripts/web-test.
set(test_tools ${PROJECT_BINARY_DIR}/test-tools/node_modules)
set(TUBOLIN_AXE ${test_tools}/axe-core/axe.min.js CACHE FILEPATH "axe-core's axe.min.js")
set(TUBOLIN_PUPPETEER ${test_tools}/puppeteer-core CACHE PATH "puppeteer-core's folder")
set(TUBOLIN_LIGHTHOUSE ${test_tools}/lighthouse/cli/index.js CACHE FILEPATH "Lighthouse's CLI")
set(TUBOLIN_VNU ${test_tools}/vnu-jar/build/dist/vnu.jar CACHE FILEPATH "The Nu Html Checker")

set(web_test_environment
    TUBOLIN_WEB_PAGE=${TUBOLIN_WEB_PAGE}
    TUBOLIN_WEB_SITE=${TUBOLIN_WEB_SITE}
    TUBOLIN_BUILD_LABEL_FILE=${TUBOLIN_BUILD_LABEL_FILE}
    TUBOLIN_AXE=${TUBOLIN_AXE}
    TUBOLIN_SCREENSHOTS=${PROJECT_BINARY_DIR}/screenshots
    TUBOLIN_CHROMIUM=${TUBOLIN_CHROMIUM}
    TUBOLIN_CHROMEDRIVER=${TUBOLIN_CHROMEDRIVER}
    TUBOLIN_FIREFOX=${TUBOLIN_FIREFOX}
    TUBOLIN_PUPPETEER=${TUBOLIN_PUPPETEER}
    TUBOLIN_WEBKIT_DRIVER=${TUBOLIN_WEBKIT_DRIVER}
    TUBOLIN_MINIBROWSER=${TUBOLIN_MINIBROWSER}
    TUBOLIN_LIGHTHOUSE=${TUBOLIN_LIGHTHOUSE}
    TUBOLIN_NODE=${TUBOLIN_NODE}
    TUBOLIN_NGINX=${TUBOLIN_NGINX}
    TUBOLIN_NGINX_BROTLI=${TUBOLIN_NGINX_BROTLI}
    TUBOLIN_NGINX_CONFIGURATION=${TUBOLIN_WEB_NGINX}
    TUBOLIN_CURL=${TUBOLIN_CURL}
    PYTHONDONTWRITEBYTECODE=1)

# Test name, then the test classes it runs; each runs in every engine, as web_NAME_ENGINE. What an
# engine cannot do is skipped inside, with the reason.
set(web_tests
    "window WindowTest"
    "policy PolicyTest"
    "on_top AlwaysOnTopTest"
    "language CommaLocaleTest UnusualLanguageTest LanguageChangeTest"
    "site SiteTest"
    "early_input EarlyInputTest"
    "phone_and_desktop TouchTest NarrowScreenTest ScreenshotTest")
foreach(engine IN ITEMS chromium firefox webkit)
  foreach(web_test IN LISTS web_tests)
    separate_arguments(web_test)
    list(POP_FRONT web_test name)
    # Tests that the engine skips whole are not started at all.
    if(NOT engine STREQUAL "chromium" AND name STREQUAL "site")
      continue()
    endif()
    add_test(NAME web_${name}_${engine}
             COMMAND ${TUBOLIN_WEB_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/web/page_test.py ${web_test})
    set_tests_properties(web_${name}_${engine} PROPERTIES
        ENVIRONMENT "${web_test_environment};TUBOLIN_WEB_ENGINE=${engine}" TIMEOUT 300)
  endforeach()
endforeach()

# What a blind user hears: the page under Orca 43 in Firefox ESR and Chromium with their Russian
# interfaces, on an X display of its own where both reach Orca over AT-SPI
# (tests/screen-reader/page_test.py). One Orca session per browser, of its own. The web preset runs
# two tests at once; these run alone: beside the others they saved half a minute of CI and loaded
# the machine while the early-input tests wait for their pages.
foreach(tool orca speech-dispatcher openbox xdotool dbus-daemon)
  find_program(TUBOLIN_TOOL_${tool} ${tool} REQUIRED)
endforeach()
foreach(engine IN ITEMS firefox chromium)
  add_test(NAME screen_reader_page_${engine}
           COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/screen-reader/page_test.py
                   ${engine} ${TUBOLIN_WEB_PAGE})
  set_tests_properties(screen_reader_page_${engine} PROPERTIES
      ENVIRONMENT PYTHONDONTWRITEBYTECODE=1 TIMEOUT 300 LABELS screen_reader RUN_SERIAL TRUE)
endforeach()

# Every file of the site as nginx sends it: types, compression, caching and security headers.
add_test(NAME web_server COMMAND ${TUBOLIN_WEB_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/web/server_test.py)
set_tests_properties(web_server PROPERTIES ENVIRONMENT "${web_test_environment}" TIMEOUT 120)

add_test(NAME web_page_size
         COMMAND ${CMAKE_COMMAND} -DPAGE=${TUBOLIN_WEB_PAGE} -DMAX_BYTES=153600
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/web/CheckPageSize.cmake)

# Outside auditors: Lighthouse on the site, as a phone and as a desktop sees it, and the Nu Html
# Checker on both pages in one run of Java.
add_test(NAME web_lighthouse
         COMMAND ${TUBOLIN_WEB_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/web/lighthouse_test.py)
set_tests_properties(web_lighthouse PROPERTIES ENVIRONMENT "${web_test_environment}" TIMEOUT 600)
add_test(NAME web_html_check
         COMMAND ${TUBOLIN_JAVA} -jar ${TUBOLIN_VNU}
                 ${TUBOLIN_WEB_PAGE} ${TUBOLIN_WEB_SITE}/index.html)
