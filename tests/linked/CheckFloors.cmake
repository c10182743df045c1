# The floors of the sources hold: every unit of src/ includes only headers of its own folder and of
# the floors below it; folders that share a floor do not include each other; the renderer includes
# no widget header. Run as: cmake -DSRC=<src folder> -P CheckFloors.cmake
#
# The floors from the top. A floor names one folder or several (separated by commas); "*/forms"
# is the forms floor: the forms folder of every subsystem (src/<subsystem>/forms), none of which
# includes another. The floors below the forms are the operations (controls, the small widgets
# several forms share, down to mapedit and symedit), then symbols, core, state and platform.
set(floors
  "app"
  "view"
  "*/forms"
  "controls"
  "render"
  "play,los"
  "game"
  "mapstruct"
  "mapedit,symedit"
  "symbols"
  "core"
  "state"
  "platform")

# The headers of Qt's widget module: none of them is included by render/.
set(widget_headers "QtWidgets|QAbstractButton|QAbstractItemView|QAbstractScrollArea|QAbstractSlider|QAbstractSpinBox|QApplication|QBoxLayout|QButtonGroup|QCheckBox|QColorDialog|QComboBox|QDialog[A-Za-z]*|QDoubleSpinBox|QFileDialog|QFontDialog|QFormLayout|QFrame|QGraphics[A-Za-z]*|QGridLayout|QGroupBox|QHBoxLayout|QHeaderView|QInputDialog|QLabel|QLayout[A-Za-z]*|QLineEdit|QListView|QListWidget[A-Za-z]*|QMainWindow|QMenu|QMenuBar|QMessageBox|QPlainTextEdit|QProgressBar|QPushButton|QRadioButton|QScrollArea|QScrollBar|QSizePolicy|QSlider|QSpacerItem|QSpinBox|QSplitter|QStackedWidget|QStatusBar|QStyle|QStyleOption[A-Za-z]*|QStylePainter|QStyleFactory|QStyledItemDelegate|QTabBar|QTabWidget|QTableView|QTableWidget[A-Za-z]*|QTextBrowser|QTextEdit|QToolBar|QToolButton|QToolTip|QTreeView|QTreeWidget[A-Za-z]*|QVBoxLayout|QWhatsThis|QWidget[A-Za-z]*")

# floor_<folder> = the floor's index (0 at the top); "forms" stands for every */forms folder.
set(index 0)
set(order_text "")
foreach(floor IN LISTS floors)
  string(REPLACE "," ";" members "${floor}")
  foreach(member IN LISTS members)
    if(member STREQUAL "*/forms")
      set(floor_forms ${index})
    else()
      set(floor_${member} ${index})
    endif()
  endforeach()
  string(REPLACE "," ", " shown "${floor}")
  if(order_text)
    string(APPEND order_text " -> ")
  endif()
  string(APPEND order_text "${shown}")
  math(EXPR index "${index} + 1")
endforeach()

# The folder of a path below src/ (X/forms for a form, else the first component) and its floor
# (empty when the folder is on no floor).
function(folder_of path out_folder out_floor)
  if(path MATCHES "^([^/]+)/forms/")
    set(folder "${CMAKE_MATCH_1}/forms")
    set(floor "${floor_forms}")
  elseif(path MATCHES "^([^/]+)/")
    set(folder "${CMAKE_MATCH_1}")
    set(floor "${floor_${folder}}")
  else()
    set(folder "")
    set(floor "")
  endif()
  set(${out_folder} "${folder}" PARENT_SCOPE)
  set(${out_floor} "${floor}" PARENT_SCOPE)
endfunction()

set(faults "")
file(GLOB_RECURSE units RELATIVE "${SRC}" "${SRC}/*.h" "${SRC}/*.cpp")
list(SORT units)
foreach(unit IN LISTS units)
  folder_of("${unit}" folder floor)
  if(floor STREQUAL "")
    string(APPEND faults "  ${unit}: its folder is on no floor\n")
    continue()
  endif()
  get_filename_component(unit_dir "${unit}" DIRECTORY)
  file(STRINGS "${SRC}/${unit}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(line IN LISTS includes)
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(header "${CMAKE_MATCH_1}")
      if(NOT header MATCHES "/")
        set(header "${unit_dir}/${header}")
      endif()
      folder_of("${header}" to_folder to_floor)
      if(to_folder STREQUAL folder)
        continue()
      endif()
      if(to_floor STREQUAL "")
        string(APPEND faults "  ${unit}: ${line}  (a folder on no floor)\n")
      elseif(NOT to_floor GREATER floor)
        string(APPEND faults "  ${unit}: ${line}  (${to_folder} is not below ${folder})\n")
      endif()
    elseif(folder STREQUAL "render" AND line MATCHES "^[ \t]*#[ \t]*include[ \t]*<(${widget_headers})[/>]")
      string(APPEND faults "  ${unit}: ${line}  (the renderer includes no widget header)\n")
    endif()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "Units include a floor above their own (floors from the top: ${order_text}):\n${faults}")
endif()
message(STATUS "Floors hold, from the top: ${order_text}")
