# SPDX-License-Identifier: MIT
# Puts the page together: the template with the window from app/, the style and the scripts, all
# inside the page, so that it needs no request for a script: the early input's script in the head,
# the module's script (MODULE) and the window's at the end of the body. Either the module's
# WebAssembly is inside its script, the self-contained file, or (SITE_MODULE, SITE_ICON: file
# names) the .wasm file and the icon are beside the page, the site's page. Run with -P by the build.
cmake_minimum_required(VERSION 3.25)
file(READ ${SOURCE_DIR}/tubolin.html.in page)
file(READ ${GENERATED}/title.html title)
file(READ ${GENERATED}/form.html form)
file(READ ${GENERATED}/form.css form_css)
file(READ ${GENERATED}/form.js form_js)
file(READ ${SOURCE_DIR}/tubolin.css style)
file(READ ${SOURCE_DIR}/early.js early_js)
file(READ ${SOURCE_DIR}/main.js main_js)
file(READ ${MODULE} module)
set(module_links "")
if(DEFINED SITE_MODULE)
  # Asked for at once, so that it streams in and compiles while the page is parsed and drawn.
  set(module_links "<link rel=\"preload\" href=\"${SITE_MODULE}.wasm\" as=\"fetch\" \
type=\"application/wasm\" crossorigin>
")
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
foreach(script IN ITEMS early_js main_js)
  string(REGEX REPLACE "^// SPDX-License-Identifier: MIT\n" "" ${script} "${${script}}")
endforeach()

# Each @NAME@ takes the variable of that name in lower case.
foreach(name IN ITEMS TITLE MODULE_LINKS FORM_CSS ICON STYLE FORM FORM_JS EARLY_JS MODULE
                      MAIN_JS)
  string(TOLOWER ${name} variable)
  string(REPLACE "@${name}@" "${${variable}}" page "${page}")
endforeach()
file(WRITE ${OUTPUT} "${page}")
