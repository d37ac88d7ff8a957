# SPDX-License-Identifier: MIT
# Puts the page together: the template with the window from app/ and the style, and either
# (MODULE) the window's script, the module and the icon inside the page, the self-contained file,
# or (SITE_SCRIPT, SITE_MODULE, SITE_ICON: file names) all three beside it, the site's small page.
# Run with -P by the build.
cmake_minimum_required(VERSION 3.25)
file(READ ${SOURCE_DIR}/tubolin.html.in page)
file(READ ${GENERATED}/title.html title)
file(READ ${GENERATED}/form.html form)
file(READ ${GENERATED}/form.css form_css)
file(READ ${GENERATED}/form.js form_js)
file(READ ${SOURCE_DIR}/tubolin.css style)
if(DEFINED MODULE)
  file(READ ${SOURCE_DIR}/main.js main_js)
  file(READ ${MODULE} module)
  set(module_links "")
  set(script_self "")
else()
  # Deferred, the scripts run in this order once the page is parsed and drawn; the .wasm file is
  # asked for at once, so that it streams in and compiles meanwhile.
  set(main_js "")
  set(module "")
  set(module_links "<link rel=\"preload\" href=\"${SITE_MODULE}.wasm\" as=\"fetch\" \
type=\"application/wasm\" crossorigin>
<script src=\"${SITE_SCRIPT}\" defer></script>
<script id=\"module\" src=\"${SITE_MODULE}.js\" defer></script>
")
  set(script_self "'self' ")
endif()

if(DEFINED SITE_ICON)
  set(icon ${SITE_ICON})
else()
  # The SVG as a data address inside a double-quoted attribute.
  file(READ ${ICON} icon)
  string(REGEX REPLACE "<\\?xml[^>]*>" "" icon "${icon}")
  string(REGEX REPLACE "<!--([^-]|-[^-])*-->" "" icon "${icon}")
  string(REGEX REPLACE "[\r\n]+ *" " " icon "${icon}")
  string(STRIP "${icon}" icon)
  string(REPLACE "\"" "'" icon "${icon}")
  string(REPLACE "%" "%25" icon "${icon}")
  string(REPLACE "#" "%23" icon "${icon}")
  string(REPLACE "<" "%3C" icon "${icon}")
  string(REPLACE ">" "%3E" icon "${icon}")
  string(REPLACE " " "%20" icon "${icon}")
  set(icon "data:image/svg+xml,${icon}")
endif()

# Licence headers are the sources'; the page carries its own once.
string(REGEX REPLACE "^/\\* SPDX-License-Identifier: MIT \\*/\n" "" style "${style}")
string(REGEX REPLACE "^// SPDX-License-Identifier: MIT\n" "" main_js "${main_js}")

# Each @NAME@ takes the variable of that name in lower case.
foreach(name IN ITEMS TITLE MODULE_LINKS SCRIPT_SELF FORM_CSS ICON STYLE FORM FORM_JS MODULE
                      MAIN_JS)
  string(TOLOWER ${name} variable)
  string(REPLACE "@${name}@" "${${variable}}" page "${page}")
endforeach()
file(WRITE ${OUTPUT} "${page}")
