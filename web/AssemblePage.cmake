# SPDX-License-Identifier: MIT
# Puts the page together: the template with the window from app/, the style, the window's script
# and the icon as a data address, and the module: inside the page (MODULE, the self-contained
# file), or beside it (MODULE_NAME, the site: NAME.js and NAME.wasm). Run with -P by the build.
cmake_minimum_required(VERSION 3.25)
file(READ ${SOURCE_DIR}/tubolin.html.in page)
file(READ ${GENERATED}/title.html title)
file(READ ${GENERATED}/form.html form)
file(READ ${GENERATED}/form.css form_css)
file(READ ${GENERATED}/form.js form_js)
file(READ ${SOURCE_DIR}/tubolin.css style)
file(READ ${SOURCE_DIR}/main.js main_js)
if(DEFINED MODULE)
  file(READ ${MODULE} module)
  set(module_links "")
  set(script_self "")
else()
  # The .wasm file is asked for at once, beside the script, so that it streams in and compiles
  # while the page is parsed; the script runs once the page is (main.js waits for it by its id).
  set(module "")
  set(module_links "<link rel=\"preload\" href=\"${MODULE_NAME}.wasm\" as=\"fetch\" \
type=\"application/wasm\" crossorigin>
<script id=\"module\" src=\"${MODULE_NAME}.js\" defer></script>
")
  set(script_self "'self' ")
endif()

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

# Licence headers are the sources'; the page carries its own once.
string(REGEX REPLACE "^/\\* SPDX-License-Identifier: MIT \\*/\n" "" style "${style}")
string(REGEX REPLACE "^// SPDX-License-Identifier: MIT\n" "" main_js "${main_js}")

string(REPLACE "@TITLE@" "${title}" page "${page}")
string(REPLACE "@MODULE_LINKS@" "${module_links}" page "${page}")
string(REPLACE "@SCRIPT_SELF@" "${script_self}" page "${page}")
string(REPLACE "@FORM_CSS@" "${form_css}" page "${page}")
string(REPLACE "@ICON@" "${icon}" page "${page}")
string(REPLACE "@STYLE@" "${style}" page "${page}")
string(REPLACE "@FORM@" "${form}" page "${page}")
string(REPLACE "@FORM_JS@" "${form_js}" page "${page}")
string(REPLACE "@MODULE@" "${module}" page "${page}")
string(REPLACE "@MAIN_JS@" "${main_js}" page "${page}")
file(WRITE ${OUTPUT} "${page}")
