# The sample promotion host: catalogues copied as they are, pictures rendered from their SVG
# sources as the PNG and JPEG files a real promotion server sends (assets/promo-sample/pictures.json
# says which picture comes from which drawing at which size). tools/promo-server serves the result.

set(_src ${CMAKE_SOURCE_DIR}/assets/promo-sample)
set(_out ${WR_PROMO_SAMPLE_DIR})
set(_outputs "")

file(GLOB_RECURSE _catalogues RELATIVE ${_src} CONFIGURE_DEPENDS ${_src}/ad2/*.json ${_src}/adtop/*.json ${_src}/random/*.json)
foreach(rel IN LISTS _catalogues)
  add_custom_command(OUTPUT ${_out}/${rel}
    COMMAND wr-check-json --copy ${_src}/${rel} ${_out}/${rel}
    DEPENDS wr-check-json ${_src}/${rel}
    COMMENT "Promotion sample ${rel}"
    VERBATIM)
  list(APPEND _outputs ${_out}/${rel})
endforeach()

set(_manifest ${_src}/pictures.json)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_manifest})
file(READ ${_manifest} _text)
string(JSON _count LENGTH "${_text}" pictures)
file(GLOB _art CONFIGURE_DEPENDS ${_src}/art/*.svg)
math(EXPR _last "${_count} - 1")
foreach(i RANGE ${_last})
  string(JSON _svg GET "${_text}" pictures ${i} svg)
  string(JSON _rel GET "${_text}" pictures ${i} out)
  string(JSON _w GET "${_text}" pictures ${i} size 0)
  string(JSON _h GET "${_text}" pictures ${i} size 1)
  if(NOT EXISTS ${_src}/${_svg})
    message(SEND_ERROR "${_manifest}: pictures[${i}] names ${_svg}, which does not exist")
    continue()
  endif()
  # A drawing may show other drawings of the folder, so every drawing is an input.
  add_custom_command(OUTPUT ${_out}/${_rel}
    COMMAND wr-picture ${_src}/${_svg} ${_out}/${_rel} ${_w} ${_h}
    DEPENDS wr-picture ${_art}
    COMMENT "Promotion sample ${_rel}"
    VERBATIM)
  list(APPEND _outputs ${_out}/${_rel})
endforeach()

add_custom_target(promo-sample ALL DEPENDS ${_outputs})
# Built with the game, so that the server has something to serve after ./play too.
add_dependencies(wrenchroll promo-sample)
