# SPDX-License-Identifier: MIT
# Puts the two pages together: the template with the window from app/, the style and the scripts,
# all inside the page, so that it needs no request for a script: the early input's script in the
# head, the module's script (MODULE) and the window's at the end of the body. The self-contained
# page (PAGE_OUTPUT) has the module's WebAssembly inside its script (PAGE_MODULE); the site's page
# (SITE_OUTPUT) has it as the .wasm file beside it (SITE_MODULE_SCRIPT, SITE_MODULE, SITE_ICON: file
# names). Both carry one content security policy, which allows exactly the inline scripts and
# styles of the two by their hashes; the web server's headers (HEADERS_TEMPLATE, written to
# HEADERS_OUTPUT) repeat it. Run with -P by the build.
cmake_minimum_required(VERSION 3.25)

# The SVG as a data address inside a double-quoted attribute.
function(svg_data_address svg result)
  file(READ ${svg} icon)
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
  set(${result} "data:image/svg+xml,${icon}" PARENT_SCOPE)
endfunction()

# The page with the given module's script; the policy is left as @CONTENT_SECURITY_POLICY@.
function(assemble_page module icon module_name result)
  file(READ ${SOURCE_DIR}/tubolin.html.in page)
  file(READ ${GENERATED}/title.html title)
  file(READ ${GENERATED}/form.html form)
  file(READ ${GENERATED}/form.css form_css)
  file(READ ${GENERATED}/form.js form_js)
  file(READ ${SOURCE_DIR}/tubolin.css style)
  file(READ ${SOURCE_DIR}/early.js early_js)
  file(READ ${SOURCE_DIR}/main.js main_js)
  file(READ ${module} module)
  set(module_links "")
  if(module_name)
    # Asked for at once, so that it streams in and compiles while the page is parsed and drawn.
    set(module_links "<link rel=\"preload\" href=\"${module_name}.wasm\" as=\"fetch\" \
type=\"application/wasm\" crossorigin>
")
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
  set(${result} "${page}" PARENT_SCOPE)
endfunction()

# Base64 of the bytes written as hexadecimal digits, as a policy's hash source wants them.
function(hex_to_base64 hex result)
  set(alphabet "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
  string(LENGTH "${hex}" length)
  set(base64 "")
  set(start 0)
  while(start LESS length)
    math(EXPR left "${length} - ${start}")
    if(left GREATER 6)
      set(left 6)
    endif()
    string(SUBSTRING "${hex}" ${start} ${left} group)
    # Three bytes give four digits; one or two bytes give two or three and padding.
    math(EXPR value "(0x${group}) << (4 * (6 - ${left}))")
    math(EXPR digits "${left} / 2 + 1")
    foreach(shift IN ITEMS 18 12 6 0)
      if(digits GREATER 0)
        math(EXPR index "(${value} >> ${shift}) & 63")
        string(SUBSTRING ${alphabet} ${index} 1 digit)
        string(APPEND base64 ${digit})
        math(EXPR digits "${digits} - 1")
      else()
        string(APPEND base64 "=")
      endif()
    endforeach()
    math(EXPR start "${start} + 6")
  endwhile()
  set(${result} ${base64} PARENT_SCOPE)
endfunction()

# The 'sha256-...' sources of every <TAG> element of the page that has no attributes: its text
# exactly as it stands between the tags.
function(inline_hashes page tag result)
  set(hashes "")
  string(LENGTH "<${tag}>" open_length)
  while(TRUE)
    string(FIND "${page}" "<${tag}>" start)
    if(start EQUAL -1)
      break()
    endif()
    math(EXPR start "${start} + ${open_length}")
    string(SUBSTRING "${page}" ${start} -1 page)
    string(FIND "${page}" "</${tag}>" end)
    string(SUBSTRING "${page}" 0 ${end} text)
    string(SHA256 hex "${text}")
    hex_to_base64(${hex} hash)
    list(APPEND hashes "'sha256-${hash}'")
    string(SUBSTRING "${page}" ${end} -1 page)
  endwhile()
  set(${result} ${hashes} PARENT_SCOPE)
endfunction()

svg_data_address(${ICON} page_icon)
assemble_page(${PAGE_MODULE} "${page_icon}" "" page)
assemble_page(${SITE_MODULE_SCRIPT} ${SITE_ICON} ${SITE_MODULE} site)

set(script_hashes "")
set(style_hashes "")
foreach(html IN ITEMS page site)
  inline_hashes("${${html}}" script hashes)
  list(APPEND script_hashes ${hashes})
  inline_hashes("${${html}}" style hashes)
  list(APPEND style_hashes ${hashes})
endforeach()
foreach(hashes IN ITEMS script_hashes style_hashes)
  list(REMOVE_DUPLICATES ${hashes})
  list(SORT ${hashes})
  list(JOIN ${hashes} " " ${hashes})
endforeach()
# Nothing runs or applies but the pages' own scripts and styles, WebAssembly compiled from the
# module's bytes, and the service worker's address made by the window's Trusted Types policy.
# base-uri and form-action: a <base> or a form injected could otherwise send the user away.
set(policy "default-src 'none'; script-src ${script_hashes} 'wasm-unsafe-eval'; \
style-src ${style_hashes}; img-src 'self' data:; manifest-src 'self'; worker-src 'self'; \
connect-src 'self' data:; base-uri 'none'; form-action 'none'; \
require-trusted-types-for 'script'; trusted-types tubolin")

foreach(html IN ITEMS page site)
  string(REPLACE "@CONTENT_SECURITY_POLICY@" "${policy}" ${html} "${${html}}")
endforeach()
file(WRITE ${PAGE_OUTPUT} "${page}")
file(WRITE ${SITE_OUTPUT} "${site}")
set(CONTENT_SECURITY_POLICY "${policy}")
configure_file(${HEADERS_TEMPLATE} ${HEADERS_OUTPUT} @ONLY)
