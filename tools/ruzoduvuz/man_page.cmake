# Makes the program's manual page with help2man: the program's own --help
# and --version, and a section with every subcommand's --help.
#   cmake -DPROGRAM=... -DHELP2MAN=... -DOUT=... -P man_page.cmake
set(subcommands info train test run convert som export-c)
set(include_text "[DESCRIPTION]\nruzoduvuz reads and writes the library's files: SNNS network, pattern and result files, Kohonen maps (.koh), Gaussian network files and tables (CSV, or columns separated by blanks, with a header row). Exit status 0 on success, 1 when an input is refused (the library's message on standard error, nothing written), 2 for a usage error.\n\n[SUBCOMMANDS]\n")
foreach(sub IN LISTS subcommands)
  execute_process(COMMAND ${PROGRAM} ${sub} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} ${sub} --help failed")
  endif()
  # Backslashes and lines that roff would take as requests.
  string(REPLACE "\\" "\\e" help "${help}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
  string(APPEND include_text ".SS ${sub}\n.nf\n${help}.fi\n")
endforeach()
string(APPEND include_text "[EXAMPLES]
.nf
ruzoduvuz convert xor.csv xor.pat --inputs 2
ruzoduvuz train start.net xor.pat -o xor.net --init-weights 1 --cycles 5000 --seed 1
ruzoduvuz train start.net xor.pat -o rprop.net --function Rprop --params 0.1 50 4 --cycles 200
ruzoduvuz test xor.net xor.pat
ruzoduvuz run xor.net xor.pat -o xor.res --targets
ruzoduvuz export-c xor.net -o xor.c --name xor
cc -std=c99 -O2 -ffp-contract=off -c xor.c
ruzoduvuz som points.csv -o map.koh --grid 10x10 --svg map.svg
ruzoduvuz info --json xor.net xor.pat map.koh
.fi
")
get_filename_component(folder ${OUT} DIRECTORY)
file(WRITE ${folder}/subcommands.h2m "${include_text}")
execute_process(COMMAND ${HELP2MAN} --no-info --section=1
                        "--name=neural networks and their files from the command line"
                        --include=${folder}/subcommands.h2m --output=${OUT} ${PROGRAM}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "help2man failed")
endif()
