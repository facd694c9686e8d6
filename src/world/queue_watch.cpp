// Watching the module directory with inotify for the own ACTION.n: a sender's
// append or a fresh queue file wakes the menu wait of this node.
#include "world/queue_watch.h"

#include <sys/inotify.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kit/od.h"
#include "host/settings.h"
#include "host/state.h"
#include "world/state.h"

namespace {

int watch_fd = -1;
char queue_name[24];

// Reads every pending event; true when one names the own queue file.
bool DrainEvents(int fd) {
  alignas(inotify_event) char buffer[4096];
  bool ours = false;
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    for (ssize_t at = 0; at < n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      if (event->len > 0 && std::strcmp(event->name, queue_name) == 0) ours = true;
      if (event->mask & IN_Q_OVERFLOW) ours = true;  // events were lost: look anyway
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  return ours;
}

}  // namespace

bool NotifierMayBeBlind(const char* dir) {
  struct statfs fs;
  if (statfs(dir, &fs) != 0) return true;
  switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x6969UL:      // NFS
    case 0x517BUL:      // SMB
    case 0xFF534D42UL:  // CIFS
    case 0xFE534D42UL:  // SMB2
    case 0x65735546UL:  // FUSE (bindfs, sshfs, glusterfs, virtiofs views...)
    case 0x00C36400UL:  // Ceph
    case 0x01021997UL:  // 9P
    case 0x5346414FUL:  // AFS
    case 0x6B414653UL:  // kAFS
    case 0x73757245UL:  // Coda
    case 0x01161970UL:  // GFS2
    case 0x7461636FUL:  // OCFS2
    case 0x0BD00BD0UL:  // Lustre
    case 0x564CUL:      // NCP
      return true;
    default:
      return false;
  }
}

bool StartActionQueueWatch() {
  StopActionQueueWatch();
  const char* off = std::getenv("VORNAS_NO_INOTIFY");
  if (off != nullptr && off[0] != '\0' && off[0] != '0') return false;
  const char* dir = doorpath[0] != '\0' ? doorpath : ".";
  // Appends made on another machine, or beneath a FUSE view, raise no event
  // here: the menus keep their cadence of looks instead.
  if (NotifierMayBeBlind(dir)) {
    static bool told = false;
    if (!told) {
      told = true;
      od_log_write("The module directory is on a network or FUSE file system: "
                   "menus look at the action queue every third poll");
    }
    return false;
  }
  std::snprintf(queue_name, sizeof queue_name, "ACTION.%d", OwnNode());
  int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd < 0) {
    if (errno == EMFILE) {
      od_log_write("No change notifier left for this node (fs.inotify.max_user_instances): "
                   "menus look at the action queue every third poll");
    }
    return false;
  }
  // A sender's record is complete when he closes the file (his lock goes
  // with the close); a queue may also be renamed into place.
  const uint32_t mask = IN_CLOSE_WRITE | IN_MOVED_TO;
  if (inotify_add_watch(fd, dir, mask) < 0) {
    close(fd);
    return false;
  }
  watch_fd = fd;
  od_set_wake_fd(fd, DrainEvents);
  return true;
}

void StopActionQueueWatch() {
  if (watch_fd < 0) return;
  od_set_wake_fd(-1, nullptr);
  close(watch_fd);
  watch_fd = -1;
}
