# How the folders of the tree become libraries.

# A library of the tree: sources listed by the caller, headers found beside them.
function(drivana_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
endfunction()

# A subsystem folder: its screens (files TFrm*) form `<name>_ui`, everything else `<name>_logic`, which
# links no widgets. Either library is made only when it has sources.
function(drivana_subsystem name)
  file(GLOB all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(screens ${all})
  list(FILTER screens INCLUDE REGEX "/TFrm[^/]*$")
  set(logic ${all})
  list(FILTER logic EXCLUDE REGEX "/TFrm[^/]*$")
  if(logic)
    drivana_library(${name}_logic ${logic})
    target_link_libraries(${name}_logic PUBLIC store Qt6::Core)
  endif()
  if(screens)
    drivana_library(${name}_ui ${screens})
    target_link_libraries(${name}_ui PUBLIC ui Qt6::Widgets)
    if(logic)
      target_link_libraries(${name}_ui PUBLIC ${name}_logic)
    endif()
  endif()
endfunction()
