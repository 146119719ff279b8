# Run by "cmake --install": writes the freedesktop entry of the installed program, with the
# absolute paths of the folder it was installed into (known only now, since --prefix may
# differ from the configured prefix).
set(folder "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(entry "${folder}/share/applications/brevlo.desktop")
file(MAKE_DIRECTORY "${folder}/share/applications")
file(WRITE "${entry}" "[Desktop Entry]
Type=Application
Version=1.0
Name=Brevlo
GenericName=Field device configuration
Comment=Recognise, configure and batch-configure Modbus RTU field devices
Exec=\"${CMAKE_INSTALL_PREFIX}/brevlo\"
Path=${CMAKE_INSTALL_PREFIX}
Icon=${CMAKE_INSTALL_PREFIX}/share/icons/hicolor/256x256/apps/brevlo.png
Terminal=false
Categories=Utility;Electronics;
Keywords=Modbus;RTU;transmitter;commissioning;
")
message(STATUS "Installing: ${entry}")
