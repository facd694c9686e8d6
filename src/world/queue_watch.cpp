// Watching the own ACTION.n with inotify: a sender's append to this node's
// queue wakes its menu wait, and nobody else's does.
#include "world/queue_watch.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "kit/od.h"
#include "host/share_lock.h"
#include "host/state.h"
#include "ui/menus.h"
#include "world/node_files.h"
#include "world/state.h"

namespace {

int watch_fd = -1;
int watch_wd = -1;  // the watch on the inode ACTION.n named when last armed
char queue_path[NODE_PATH_MAX];

// A sender's record is complete when he closes the file (his lock goes with
// the close).  The inode leaving the path (the take-over renames it away, or
// somebody removes or replaces it) ends what this watch can see: then the
// watch moves to the file the path names now.
constexpr uint32_t kQueueMask = IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF | IN_ATTRIB |
                                IN_DONT_FOLLOW;
constexpr uint32_t kInodeLeft = IN_DELETE_SELF | IN_MOVE_SELF | IN_ATTRIB | IN_IGNORED;

// Makes sure the own queue is there (an empty file when none is) and watches
// the inode its path names now.  False when no regular file can be watched.
bool Arm(int fd) {
  for (int tries = 0; tries < 4; ++tries) {
    // Read-only: closing it raises no write event of our own.
    const int q = open(queue_path, O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (q < 0) {
      if (errno == ENXIO || errno == EISDIR || errno == ELOOP) LogRefusedFile(queue_path, errno);
      return false;
    }
    if (!IsRegularFile(q)) {
      LogRefusedFile(queue_path, errno);
      close(q);
      return false;
    }
    const int wd = inotify_add_watch(fd, queue_path, kQueueMask);
    close(q);
    if (wd >= 0) {
      if (watch_wd >= 0 && watch_wd != wd) inotify_rm_watch(fd, watch_wd);
      watch_wd = wd;
      return true;
    }
    if (errno != ENOENT) return false;  // removed between the open and the watch: again
  }
  return false;
}

// Reads every pending event; true when the menu should look at the queue.
bool DrainEvents(int fd) {
  alignas(inotify_event) char buffer[4096];
  bool look = false, left = false;
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    for (ssize_t at = 0; at < n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      if (event->mask & IN_Q_OVERFLOW) {  // events were lost: look anyway
        look = left = true;
        continue;
      }
      if (event->wd != watch_wd) continue;  // what an earlier inode still reports
      look = true;
      if (event->mask & kInodeLeft) left = true;
    }
  }
  if (left && !Arm(fd)) {
    // No file to watch any more: the menus go back to their cadence of looks.
    if (watch_wd >= 0) inotify_rm_watch(fd, watch_wd);
    watch_wd = -1;
    SetMenuQueueWatch(false);
    od_log_write("The action queue file can no longer be watched: "
                 "menus look at the action queue every third poll");
  }
  // A sender may have appended to the new file before the watch was on it:
  // the look after this wake-up finds that.
  return look;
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
  if (!NodeFilePath(queue_path, "ACTION.", OwnNode())) return false;
  int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd < 0) {
    if (errno == EMFILE) {
      od_log_write("No change notifier left for this node (fs.inotify.max_user_instances): "
                   "menus look at the action queue every third poll");
    }
    return false;
  }
  watch_wd = -1;
  if (!Arm(fd)) {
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
  watch_wd = -1;
}

int ActionQueueWatchFd() { return watch_fd; }
