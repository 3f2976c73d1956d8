# Every sound clip of the game, made at build time from the recipes in assets/sounds.
# Each recipe is a shell script that writes one Ogg Vorbis clip: synthesised with sox, spoken by
# espeak-ng, or a score played by FluidSynth through a General MIDI soundfont. Each clip is its
# own build step, so only a changed recipe or helper is run again.
# Needs WR_RESOURCES_DIR; defines the target `sounds`.

find_program(WR_BASH bash REQUIRED)
find_program(WR_SOX sox REQUIRED)
find_program(WR_ESPEAK espeak-ng REQUIRED)
find_program(WR_FLUIDSYNTH fluidsynth REQUIRED)
find_program(WR_PYTHON python3 REQUIRED)
# The small soundfont, named by its file rather than the system's default-GM link, so that
# installing another soundfont does not change the clips.
find_file(WR_SOUNDFONT TimGM6mb.sf2 PATHS /usr/share/sounds/sf2 REQUIRED NO_DEFAULT_PATH)

get_filename_component(WR_SOUNDS_SRC ${CMAKE_CURRENT_LIST_DIR}/../assets/sounds ABSOLUTE)
set(WR_AUDIO_DIR ${WR_RESOURCES_DIR}/Audios)

# Clips by folder. A recipe's name is its clip's name, as the game asks for it.
set(WR_SOUNDS_brand
  quorvale_idea quorvale_aha quorvale_water quorvale_new_brand quorvale_end)
set(WR_SOUNDS_music
  114_loop1 114_loop2 114_loop3 114_loop4)
set(WR_SOUNDS_voices
  tractor dumpers road_vehicles sprts_car forklift f1car suv old_car Motorcycle Monster_truck
  truck Jeep pickup_truck garbage_truck fire_truck bulldozer mixer_truck policecar)
set(WR_SOUNDS_effects
  truck_come play_press button_press welding factory_conveyor1 factory_press factory_conveyor2
  truck_start truck_done truck_loop truck_brake truck_off truck_jump race_sun01 race_sun02 cheers)

set(WR_SOUND_OUTPUTS)
foreach(group IN ITEMS brand music voices effects)
  foreach(clip IN LISTS WR_SOUNDS_${group})
    set(recipe ${WR_SOUNDS_SRC}/${group}/${clip}.sh)
    set(out ${WR_AUDIO_DIR}/${clip}.ogg)
    # The helpers a recipe sources (". .../lib/NAME.sh") are read off the recipe at configure
    # time; re-run CMake after making a recipe source another helper.
    file(STRINGS ${recipe} sourced REGEX "^\\. .*lib/[a-z_]+\\.sh")
    set(libs)
    foreach(line IN LISTS sourced)
      string(REGEX MATCH "lib/[a-z_]+\\.sh" lib "${line}")
      list(APPEND libs ${WR_SOUNDS_SRC}/${lib})
    endforeach()
    # A score is read by score.py and played through the soundfont.
    if(${WR_SOUNDS_SRC}/lib/score.sh IN_LIST libs)
      list(APPEND libs ${WR_SOUNDS_SRC}/lib/score.py ${WR_SOUNDFONT})
    endif()
    add_custom_command(
      OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${WR_AUDIO_DIR}
      COMMAND ${CMAKE_COMMAND} -E env WR_SOUNDFONT=${WR_SOUNDFONT} ${WR_BASH} ${recipe} ${out}
      DEPENDS ${recipe} ${libs}
      COMMENT "Sound ${clip}"
      VERBATIM)
    list(APPEND WR_SOUND_OUTPUTS ${out})
  endforeach()
endforeach()

add_custom_target(sounds ALL DEPENDS ${WR_SOUND_OUTPUTS})
