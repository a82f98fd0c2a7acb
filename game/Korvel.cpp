// The game library starts here; its subsystems live in the folders beside this file.
