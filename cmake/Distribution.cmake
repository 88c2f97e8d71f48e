# The program directory as an installation lays it out, for `make install` and `make dist`.
#
#   component program       PREFIX/lib/tolvera: the programs, the modules, the sample database,
#                           the user guide (as "tolvera.html" beside the help file, with its
#                           pictures "tolvera-*.png", which it names relative to itself)
#   component desktop       PREFIX/share/applications/tolvera.desktop and PREFIX/bin/tolvera
#   component distribution  PREFIX/distribution: what only the installation needs (SETUP.EXE,
#                           ZYRSETUP.EXE, _GAUG.VBX)
# Installed files lose the build tree from their library search path ($ORIGIN only), so an
# installed copy never reaches back into the build.
set(TOLVERA_PROGRAM_DIR lib/tolvera)
set(TOLVERA_SAMPLES_DIR ${CMAKE_BINARY_DIR}/samples)

install(TARGETS tlv20 tolvera_loader vbrun300 zized rededu bevkit three_vbx cmdialog_vbx mscomm_vbx
        RUNTIME DESTINATION ${TOLVERA_PROGRAM_DIR} COMPONENT program
        LIBRARY DESTINATION ${TOLVERA_PROGRAM_DIR} COMPONENT program)
install(FILES ${PROJECT_SOURCE_DIR}/docs/help/index.html DESTINATION ${TOLVERA_PROGRAM_DIR}
        RENAME tolvera.html COMPONENT program)
file(GLOB TOLVERA_GUIDE_PICTURES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/help/tolvera-*.png)
install(FILES ${TOLVERA_GUIDE_PICTURES} DESTINATION ${TOLVERA_PROGRAM_DIR} COMPONENT program)
# The sample database comes from another part of the build; until it is there, nothing is taken.
install(CODE "
  file(GLOB samples \"${TOLVERA_SAMPLES_DIR}/*\")
  if(samples)
    file(INSTALL \${samples} DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${TOLVERA_PROGRAM_DIR}\")
  else()
    message(STATUS \"No sample database in ${TOLVERA_SAMPLES_DIR}: installed without it\")
  endif()" COMPONENT program)
install(CODE "
  set(program_dir \"\${CMAKE_INSTALL_PREFIX}/${TOLVERA_PROGRAM_DIR}\")
  set(exec \"\${program_dir}/tolvera.exe\")
  foreach(special \\\\ \\\" \\$ `)
    string(REPLACE \"\${special}\" \"\\\\\${special}\" exec \"\${exec}\")
  endforeach()
  file(WRITE \"\${CMAKE_INSTALL_PREFIX}/share/applications/tolvera.desktop\"
\"[Desktop Entry]
Type=Application
Name=Tolvera
Comment=Contact manager
Exec=\\\"\${exec}\\\"
Path=\${program_dir}
Terminal=false
Categories=Office;ContactManagement;
\")
  file(MAKE_DIRECTORY \"\${CMAKE_INSTALL_PREFIX}/bin\")
  file(CREATE_LINK \"../${TOLVERA_PROGRAM_DIR}/tolvera.exe\" \"\${CMAKE_INSTALL_PREFIX}/bin/tolvera\" SYMBOLIC)
  message(STATUS \"Desktop entry: \${CMAKE_INSTALL_PREFIX}/share/applications/tolvera.desktop\")" COMPONENT desktop)
install(TARGETS setup_exe zyrsetup gauge_vbx
        RUNTIME DESTINATION distribution COMPONENT distribution
        LIBRARY DESTINATION distribution COMPONENT distribution)

# The targets whose files a distribution holds.
set(TOLVERA_DISTRIBUTED_TARGETS tlv20 tolvera_loader vbrun300 zized rededu bevkit three_vbx cmdialog_vbx mscomm_vbx
    setup_exe zyrsetup gauge_vbx)
if(TARGET tolvera_sample_database)
  list(APPEND TOLVERA_DISTRIBUTED_TARGETS tolvera_sample_database)
endif()
if(TARGET tolvera_default_template)
  list(APPEND TOLVERA_DISTRIBUTED_TARGETS tolvera_default_template)
endif()

# tolvera_distribution_list(<list> <stage>): what makedist puts in a distribution made from the
# installed layout in <stage>.
function(tolvera_distribution_list list stage)
  set(program ${stage}/${TOLVERA_PROGRAM_DIR})
  set(packed "DEFAULT\tOVERWRITE\tpacked")
  set(pictures "")
  foreach(picture ${TOLVERA_GUIDE_PICTURES})
    get_filename_component(name ${picture} NAME)
    string(APPEND pictures "file\t${program}/${name}\t${name}\tDEFAULT\tOVERWRITE\tplain\n")
  endforeach()
  file(WRITE ${list} "# What the distribution holds (see tools/distbuilder/makedist.cpp).
setup\t${stage}/distribution/SETUP.EXE
working\t1\t${program}/VBRUN300.DLL
working\t2\t${program}/_THREE.VBX
working\t3\t${stage}/distribution/_GAUG.VBX
working\t4\t${stage}/distribution/ZYRSETUP.EXE
header\tTolvera\t~/tolvera\tTolvera
file\t${program}/TLV20.EXE\tTLV20.EXE\t${packed}
file\t${program}/tolvera.exe\ttolvera.exe\t${packed}
file\t${program}/VBRUN300.DLL\tVBRUN300.DLL\t${packed}
file\t${program}/ZIZED.VBX\tZIZED.VBX\t${packed}
file\t${program}/REDEDU.DLL\tREDEDU.DLL\t${packed}
file\t${program}/BEVKIT.DLL\tBEVKIT.DLL\t${packed}
file\t${program}/_THREE.VBX\t_THREE.VBX\t${packed}
file\t${program}/_CMDIALO.VBX\t_CMDIALO.VBX\t${packed}
file\t${program}/__MSCOM.VBX\t__MSCOM.VBX\t${packed}
file\t${program}/tolvera.html\ttolvera.html\tDEFAULT\tOVERWRITE\tplain
${pictures}folder\t${TOLVERA_SAMPLES_DIR}\tDEFAULT\tIFNOTEXIST\tpacked
icon\ttolvera.exe\tTolvera
")
endfunction()

# tolvera_distribution_commands(<variable> <list> <stage> <output>): the commands that stage the
# installed layout in <stage> and make the distribution in <output> from it.
function(tolvera_distribution_commands variable list stage output)
  set(${variable}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
    COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --prefix ${stage} --component program --strip
    COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --prefix ${stage} --component distribution --strip
    COMMAND $<TARGET_FILE:makedist> ${list} ${output}
    PARENT_SCOPE)
endfunction()

# `make dist`: the installed layout staged in the build tree, then made into dist/ by makedist.
set(stage ${CMAKE_BINARY_DIR}/dist-stage)
set(dist_list ${CMAKE_BINARY_DIR}/dist-list.txt)
tolvera_distribution_list(${dist_list} ${stage})
tolvera_distribution_commands(dist_commands ${dist_list} ${stage} ${PROJECT_SOURCE_DIR}/dist)
add_custom_target(dist ${dist_commands} COMMENT "Building the distribution in dist/" VERBATIM)
add_dependencies(dist makedist ${TOLVERA_DISTRIBUTED_TARGETS})
