// QELVARA.CFG as a first run of the configuration program saves it, byte for
// byte, for the file and terminal tests of the configuration program.
#pragma once

#include <string>

// The eleven default lines, with `host_dir` on the BBSDir line.
inline std::string DefaultConfigFile(const std::string& host_dir = "C:\\YOLM\\") {
  return "SysopName No Name\r\n"
         "SystemName No Board\r\n"
         "BBSDir " + host_dir + "\r\n"
         "Nodes 2\r\n"
         "Total_NPCs 10\r\n"
         ";DisableLogging\r\n"
         ";FALSE\r\n"
         "ShowUninstalled TRUE\r\n"
         "MBBS FALSE\r\n"
         "PollTime 50\r\n"
         "Multitasker NONE\r\n";
}
