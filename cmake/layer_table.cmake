# The program's layers: the folder of each, and the arrows that say which layer may include
# which. A layer may include its own headers and those of every layer its arrows reach, directly
# or through another layer, since it links them all anyway. The build checks every include
# against this table (cmake/check_layers.cmake).

set(VANTREL_LAYERS app ui cli operations gvcp hostnet net dialog console)

set(VANTREL_LAYER_FOLDER_app app)
set(VANTREL_LAYER_FOLDER_ui ui)
set(VANTREL_LAYER_FOLDER_cli cli)
set(VANTREL_LAYER_FOLDER_operations operations)
set(VANTREL_LAYER_FOLDER_gvcp gvcp)
set(VANTREL_LAYER_FOLDER_hostnet hostnet)
set(VANTREL_LAYER_FOLDER_net platform/net)
set(VANTREL_LAYER_FOLDER_dialog platform/dialog)
set(VANTREL_LAYER_FOLDER_console platform/console)

# The front ends sit on the operations, the operations on the protocol client and the host's
# network, and those on the sockets; the dialog framework serves the window alone and the
# console the command line alone.
set(VANTREL_LAYER_ARROWS_app ui dialog)
set(VANTREL_LAYER_ARROWS_ui operations gvcp hostnet dialog)
set(VANTREL_LAYER_ARROWS_cli operations gvcp hostnet console)
set(VANTREL_LAYER_ARROWS_operations gvcp hostnet net)
set(VANTREL_LAYER_ARROWS_gvcp net)
set(VANTREL_LAYER_ARROWS_hostnet net)
set(VANTREL_LAYER_ARROWS_net)
set(VANTREL_LAYER_ARROWS_dialog)
set(VANTREL_LAYER_ARROWS_console)

# What no layer may include: the test suite and its doubles.
set(VANTREL_LAYER_FORBIDDEN_FOLDERS tests)
