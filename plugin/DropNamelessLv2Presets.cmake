# Run after JUCE's LV2 helper has written the bundle's manifest: removes every preset whose label
# is empty. JUCE lists one LV2 preset per program, named by the program's name; the product has a
# single program without a name, which hosts would show as a blank entry that does nothing.
# Usage: cmake -DMANIFEST=path/to/manifest.ttl -P DropNamelessLv2Presets.cmake
if(NOT EXISTS "${MANIFEST}")
    message(FATAL_ERROR "no LV2 manifest at ${MANIFEST}")
endif()

file(READ "${MANIFEST}" manifest)
string(REGEX REPLACE
    "<[^>\n]*>\n\ta pset:Preset ;\n\tlv2:appliesTo <[^>\n]*> ;\n\trdfs:label \"\" ;\n\tstate:state [^\n]*\n\n?"
    "" stripped "${manifest}")

if(NOT stripped STREQUAL manifest)
    file(WRITE "${MANIFEST}" "${stripped}")
endif()
