# Turns assets/ into the built Resources and StreamingAssets folders.
# One rule per output, so an unchanged asset is never rebuilt. The source globs are checked again
# at every build: a new or removed asset file re-runs cmake on its own.

if(NOT DEFINED WR_ASSETS_SOURCE_DIR)
  get_filename_component(WR_ASSETS_SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}/../assets ABSOLUTE)
endif()
set(_wr_asset_lists ${CMAKE_BINARY_DIR}/asset-lists)
set(_wr_asset_outputs "")

# Writes a file only when its text changes, so rules that depend on it rebuild only then.
function(_wr_write_if_changed path text)
  if(EXISTS ${path})
    file(READ ${path} old)
    if(old STREQUAL text)
      return()
    endif()
  endif()
  file(WRITE ${path} "${text}")
endfunction()

# --- Scenes and templates: checked against the game's type registry, written without defaults ---
# wr-scenetool builds each file with the game's loader (nothing wakes) and fails the build on
# anything the loader would log, with the file, the object path and the field. Templates, clips and
# animations are found in the sources first, atlases and sounds in what the build made.
#
# Any asset rule can run the same check on files it generates (the vehicle tool's templates):
#   add_custom_command(OUTPUT ... COMMAND wr-vehicle ... ${stage}
#     COMMAND ${WR_SCENE_CHECK} --resources ${stage} ${stage}/Vehicles/x.prefab.json
#     DEPENDS ${WR_SCENE_CHECK_DEPENDS} ...)
# or write the compact form in place with ${WR_SCENE_BUILD} --resources ${stage} FILE FILE.
file(GLOB_RECURSE _wr_template_sources CONFIGURE_DEPENDS ${WR_ASSETS_SOURCE_DIR}/Resources/*.prefab.json)
file(GLOB _wr_scenes CONFIGURE_DEPENDS ${WR_ASSETS_SOURCE_DIR}/scenes/*.scene.json)
list(SORT _wr_scenes)
set(_wr_search --resources ${WR_ASSETS_SOURCE_DIR}/Resources --resources ${WR_RESOURCES_DIR})
set(WR_SCENE_CHECK $<TARGET_FILE:wr-scenetool> check ${_wr_search})
set(WR_SCENE_BUILD $<TARGET_FILE:wr-scenetool> build ${_wr_search})
# What a check reads besides its file: every template source and, further down, every atlas
# (appended once the atlas rules are known) and the sounds.
set(WR_SCENE_CHECK_DEPENDS wr-scenetool ${_wr_template_sources})
set(_wr_scene_rules "")  # "<src>|<out>" pairs, made below once the atlases are known

# --- Resources: copied as they are, templates through the check -------------------------------
file(GLOB_RECURSE _wr_resources RELATIVE ${WR_ASSETS_SOURCE_DIR}/Resources CONFIGURE_DEPENDS
  ${WR_ASSETS_SOURCE_DIR}/Resources/*)
list(SORT _wr_resources)
foreach(rel IN LISTS _wr_resources)
  get_filename_component(_name ${rel} NAME)
  if(_name MATCHES "^\\.")
    continue()  # .gitkeep and editor droppings
  endif()
  set(_src ${WR_ASSETS_SOURCE_DIR}/Resources/${rel})
  set(_out ${WR_RESOURCES_DIR}/${rel})
  if(_name MATCHES "\\.prefab\\.json$")
    list(APPEND _wr_scene_rules "${_src}|${_out}")
  else()
    add_custom_command(OUTPUT ${_out}
      COMMAND ${CMAKE_COMMAND} -E copy ${_src} ${_out}
      DEPENDS ${_src}
      COMMENT "Resource ${rel}"
      VERBATIM)
  endif()
  list(APPEND _wr_asset_outputs ${_out})
endforeach()

foreach(src IN LISTS _wr_scenes)
  get_filename_component(_name ${src} NAME)
  list(APPEND _wr_scene_rules "${src}|${WR_RESOURCES_DIR}/Scenes/${_name}")
  list(APPEND _wr_asset_outputs ${WR_RESOURCES_DIR}/Scenes/${_name})
endforeach()

# --- Atlases: one per folder under assets/atlases ----------------------------------------------
file(GLOB _wr_atlas_files CONFIGURE_DEPENDS
  ${WR_ASSETS_SOURCE_DIR}/atlases/*/*.svg
  ${WR_ASSETS_SOURCE_DIR}/atlases/*/*.png
  ${WR_ASSETS_SOURCE_DIR}/atlases/*/atlas.json)
list(SORT _wr_atlas_files)
set(_wr_atlases "")
foreach(f IN LISTS _wr_atlas_files)
  get_filename_component(_dir ${f} DIRECTORY)
  get_filename_component(_atlas ${_dir} NAME)
  list(APPEND _wr_atlases ${_atlas})
  list(APPEND _wr_atlas_files_${_atlas} ${f})
endforeach()
list(REMOVE_DUPLICATES _wr_atlases)
foreach(atlas IN LISTS _wr_atlases)
  set(_dir ${WR_ASSETS_SOURCE_DIR}/atlases/${atlas})
  set(_png ${WR_RESOURCES_DIR}/Atlases/${atlas}.png)
  set(_json ${WR_RESOURCES_DIR}/Atlases/${atlas}.atlas.json)
  set(_pix ${WR_RESOURCES_DIR}/Atlases/${atlas}.pix)
  # The file list is a dependency too, so removing a sprite rebuilds its atlas.
  set(_list ${_wr_asset_lists}/atlas-${atlas}.txt)
  list(JOIN _wr_atlas_files_${atlas} "\n" _text)
  _wr_write_if_changed(${_list} "${_text}\n")
  add_custom_command(OUTPUT ${_png} ${_json} ${_pix}
    COMMAND wr-atlas ${_dir} ${WR_RESOURCES_DIR}/Atlases --name ${atlas}
    DEPENDS wr-atlas ${_wr_atlas_files_${atlas}} ${_list}
    COMMENT "Atlas ${atlas}"
    VERBATIM)
  list(APPEND _wr_asset_outputs ${_png} ${_json} ${_pix})
endforeach()

# Every atlas is something a scene or a generated template may name.
foreach(atlas IN LISTS _wr_atlases)
  list(APPEND WR_SCENE_CHECK_DEPENDS ${WR_RESOURCES_DIR}/Atlases/${atlas}.atlas.json ${WR_RESOURCES_DIR}/Atlases/${atlas}.png)
endforeach()

# --- Textures: whole pictures (opaque backgrounds), one SVG each --------------------------------
file(GLOB _wr_textures CONFIGURE_DEPENDS ${WR_ASSETS_SOURCE_DIR}/textures/*.svg)
list(SORT _wr_textures)
foreach(src IN LISTS _wr_textures)
  get_filename_component(_name ${src} NAME_WE)
  set(_out ${WR_RESOURCES_DIR}/Textures/${_name}.png)
  set(_pix ${WR_RESOURCES_DIR}/Textures/${_name}.pix)
  # Beside the PNG, the picture packed in the texture's own format: what the game loads, a band
  # at a time in a background load.
  add_custom_command(OUTPUT ${_out} ${_pix}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${WR_RESOURCES_DIR}/Textures
    COMMAND rsvg-convert --format=png --output=${_out} ${src}
    COMMAND wr-atlas --picture ${_out} ${_pix}
    DEPENDS ${src} wr-atlas
    COMMENT "Texture ${_name}"
    VERBATIM)
  list(APPEND _wr_asset_outputs ${_out} ${_pix})
  list(APPEND WR_SCENE_CHECK_DEPENDS ${_out})  # a scene may name it
endforeach()

# --- Vehicles: one tool run per folder under assets/vehicles, then its two bundles --------------
# The tool rasterises the vehicle once and writes its atlases, its workshop and driven templates
# and its thumbnail under a staging folder; only that vehicle's rule depends on its files.
set(_wr_app_asset ${WR_ASSETS_SOURCE_DIR}/Resources/App.prefab.json)
set(_wr_thumbs_dir ${CMAKE_BINARY_DIR}/vehicle-thumbs)
file(GLOB _wr_vehicle_dirs LIST_DIRECTORIES true CONFIGURE_DEPENDS ${WR_ASSETS_SOURCE_DIR}/vehicles/*)
list(SORT _wr_vehicle_dirs)
set(_wr_thumbs "")
foreach(dir IN LISTS _wr_vehicle_dirs)
  if(NOT IS_DIRECTORY ${dir})
    continue()
  endif()
  get_filename_component(_car ${dir} NAME)
  file(GLOB _car_files CONFIGURE_DEPENDS ${dir}/*.svg ${dir}/vehicle.json)
  set(_stage ${CMAKE_BINARY_DIR}/vehicles/${_car})
  set(_thumb ${_wr_thumbs_dir}/${_car}.png)
  set(_bundle ${WR_STREAMING_DIR}/${_car}.bundle)
  set(_run ${WR_STREAMING_DIR}/run_${_car}.bundle)
  add_custom_command(OUTPUT ${_bundle} ${_run} ${_thumb}
    COMMAND wr-vehicle ${dir} ${_stage} --app ${_wr_app_asset}
    # The generated templates pass the same check as the committed ones and are written the same way.
    COMMAND ${WR_SCENE_BUILD} --resources ${_stage}
      ${_stage}/Vehicles/${_car}.prefab.json ${_stage}/Vehicles/${_car}.prefab.json
    COMMAND ${WR_SCENE_BUILD} --resources ${_stage}
      ${_stage}/Vehicles/run_${_car}.prefab.json ${_stage}/Vehicles/run_${_car}.prefab.json
    # The sheets go packed, in the texture's own format: they load a band at a time, so the
    # vehicle arrives without a long frame.
    COMMAND wr-bundle pack ${_bundle} --root ${_stage}
      Vehicles/${_car}.prefab.json Atlases/${_car}.pix Atlases/${_car}.atlas.json
    COMMAND wr-bundle pack ${_run} --root ${_stage}
      Vehicles/run_${_car}.prefab.json Atlases/run_${_car}.pix Atlases/run_${_car}.atlas.json
    COMMAND ${CMAKE_COMMAND} -E copy ${_stage}/Thumbs/${_car}.png ${_thumb}
    DEPENDS wr-vehicle wr-bundle ${_car_files} ${_wr_app_asset} ${WR_SCENE_CHECK_DEPENDS}
    COMMENT "Vehicle ${_car}"
    VERBATIM)
  list(APPEND _wr_asset_outputs ${_bundle} ${_run} ${_thumb})
  list(APPEND _wr_thumbs ${_thumb})
endforeach()
# Every thumbnail in one atlas, so the selection row loads one picture rather than 18.
if(_wr_thumbs)
  set(_png ${WR_RESOURCES_DIR}/Atlases/thumbs.png)
  set(_json ${WR_RESOURCES_DIR}/Atlases/thumbs.atlas.json)
  add_custom_command(OUTPUT ${_png} ${_json}
    COMMAND wr-atlas ${_wr_thumbs_dir} ${WR_RESOURCES_DIR}/Atlases --name thumbs
    DEPENDS wr-atlas ${_wr_thumbs}
    COMMENT "Atlas thumbs"
    VERBATIM)
  list(APPEND _wr_asset_outputs ${_png} ${_json})
endif()

# The selection row's atlas of thumbnails, made from the vehicles, is one more a scene may name.
if(_wr_thumbs)
  list(APPEND WR_SCENE_CHECK_DEPENDS ${WR_RESOURCES_DIR}/Atlases/thumbs.atlas.json ${WR_RESOURCES_DIR}/Atlases/thumbs.png)
endif()

# --- Sounds, written by their own rules ---------------------------------------------------------
if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/Sounds.cmake AND NOT WR_ASSETS_WITHOUT_SOUNDS)
  include(${CMAKE_CURRENT_LIST_DIR}/Sounds.cmake)
endif()

# The scene and template rules, now that every atlas and sound rule exists.
if(TARGET sounds)
  list(APPEND WR_SCENE_CHECK_DEPENDS sounds)
endif()
# --- Levels: each level source compiled into its scene by the level tool -----------------------
# The tool checks the level (sprites, places, counts) and fails the build naming the file; the
# scene it writes then passes the same check as every committed scene.
file(GLOB _wr_levels CONFIGURE_DEPENDS ${WR_ASSETS_SOURCE_DIR}/levels/*.level.json)
list(SORT _wr_levels)
foreach(src IN LISTS _wr_levels)
  get_filename_component(_name ${src} NAME)
  string(REGEX REPLACE "\\.level\\.json$" "" _scene ${_name})
  set(_stage ${CMAKE_BINARY_DIR}/levels/${_scene}.scene.json)
  set(_out ${WR_RESOURCES_DIR}/Scenes/${_scene}.scene.json)
  add_custom_command(OUTPUT ${_out}
    COMMAND wr-level ${src} ${_stage} --atlases ${WR_ASSETS_SOURCE_DIR}/atlases
    COMMAND ${WR_SCENE_BUILD} ${_stage} ${_out}
    DEPENDS wr-level ${src} ${WR_SCENE_CHECK_DEPENDS}
    COMMENT "Level ${_scene}"
    VERBATIM)
  list(APPEND _wr_asset_outputs ${_out})
endforeach()

foreach(rule IN LISTS _wr_scene_rules)
  string(REPLACE "|" ";" rule "${rule}")
  list(GET rule 0 _src)
  list(GET rule 1 _out)
  file(RELATIVE_PATH _rel ${WR_ASSETS_SOURCE_DIR} ${_src})
  add_custom_command(OUTPUT ${_out}
    COMMAND ${WR_SCENE_BUILD} ${_src} ${_out}
    DEPENDS ${_src} ${WR_SCENE_CHECK_DEPENDS}
    COMMENT "Check ${_rel}"
    VERBATIM)
endforeach()

# --- Bundles: zip files of built resources, declared in assets/bundles/<name>.json ---------------
file(GLOB _wr_bundle_decls CONFIGURE_DEPENDS ${WR_ASSETS_SOURCE_DIR}/bundles/*.json)
list(SORT _wr_bundle_decls)
foreach(decl IN LISTS _wr_bundle_decls)
  get_filename_component(_bundle ${decl} NAME_WLE)
  # The declaration decides the rule's inputs, so an edit to it must re-run cmake.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${decl})
  file(READ ${decl} _text)
  string(JSON _type ERROR_VARIABLE _err TYPE "${_text}" files)
  if(_err)
    message(SEND_ERROR "${decl}: ${_err}")
    continue()
  elseif(NOT _type STREQUAL "ARRAY")
    message(SEND_ERROR "${decl}: \"files\" must be an array of paths inside Resources")
    continue()
  endif()
  string(JSON _count LENGTH "${_text}" files)
  if(_count EQUAL 0)
    message(SEND_ERROR "${decl}: \"files\" is empty")
    continue()
  endif()
  set(_files "")
  set(_inputs "")
  math(EXPR _last "${_count} - 1")
  foreach(i RANGE ${_last})
    string(JSON _type TYPE "${_text}" files ${i})
    if(NOT _type STREQUAL "STRING")
      message(SEND_ERROR "${decl}: files[${i}] is not a string")
      continue()
    endif()
    string(JSON _file GET "${_text}" files ${i})
    set(_path ${WR_RESOURCES_DIR}/${_file})
    # Everything in Resources comes from a rule; a path no rule makes is a typo or a missing asset.
    get_source_file_property(_generated ${_path} GENERATED)
    if(NOT _generated)
      message(SEND_ERROR "${decl}: \"${_file}\" is not made by any asset rule")
      continue()
    endif()
    list(APPEND _files ${_file})
    list(APPEND _inputs ${_path})
  endforeach()
  set(_out ${WR_STREAMING_DIR}/${_bundle}.bundle)
  add_custom_command(OUTPUT ${_out}
    COMMAND wr-bundle pack ${_out} --root ${WR_RESOURCES_DIR} ${_files}
    DEPENDS wr-bundle ${decl} ${_inputs}
    COMMENT "Bundle ${_bundle}"
    VERBATIM)
  list(APPEND _wr_asset_outputs ${_out})
endforeach()

# Outputs an earlier configure made whose source has gone are removed, so the game cannot load
# an asset that no longer exists.
set(_record ${_wr_asset_lists}/outputs.txt)
if(EXISTS ${_record})
  file(STRINGS ${_record} _old)
  foreach(f IN LISTS _old)
    if(NOT f IN_LIST _wr_asset_outputs AND EXISTS ${f})
      file(REMOVE ${f})
    endif()
  endforeach()
endif()
list(JOIN _wr_asset_outputs "\n" _text)
_wr_write_if_changed(${_record} "${_text}\n")

add_custom_target(assets ALL DEPENDS ${_wr_asset_outputs})
# The tools come with the assets even while no asset needs one: the tools tests run them.
add_dependencies(assets wr-atlas wr-bundle wr-check-json wr-vehicle wr-scenetool)
if(TARGET wr-level)
  add_dependencies(assets wr-level)
endif()
if(TARGET sounds)
  add_dependencies(assets sounds)
endif()
if(TARGET wrenchroll)
  add_dependencies(wrenchroll assets)
endif()
