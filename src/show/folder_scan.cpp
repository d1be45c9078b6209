#include "show/folder_scan.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>

#include <QElapsedTimer>
#include <QSet>
#include <algorithm>
#include <vector>

#include "platform/core/file_mask.h"
#include "platform/core/file_name.h"
#include "show/slide_line.h"

namespace lumivane::show {
namespace {

// One folder's entries: names in one buffer, sorted by name without regard
// to case ("." and ".." included). Few allocations per folder, since a scan
// may read a hundred thousand names.
struct Listing {
  struct Item {
    uint32_t offset;
    uint32_t length;
    bool ascii;
    bool isDir;
  };
  std::string names;
  std::vector<Item> items;

  const char* Name(const Item& i) const { return names.data() + i.offset; }
};

bool IsAscii(const char* s) {
  for (; *s; ++s)
    if (static_cast<unsigned char>(*s) >= 0x80) return false;
  return true;
}

// Decodes a file name into `out`, reusing its storage for plain ASCII names.
void DecodeInto(const char* name, uint32_t length, bool ascii, QString& out) {
  if (!ascii) {
    out = platform::DecodeFileName(QByteArrayView(name, length));
    return;
  }
  out.resize(length);
  QChar* d = out.data();
  for (uint32_t i = 0; i < length; ++i) d[i] = QLatin1Char(name[i]);
}

// False when the folder cannot be read.
bool ReadEntries(const QString& folder, Listing& out) {
  const QByteArray native = platform::EncodeFileName(folder);
  DIR* dir = ::opendir(native.constData());
  if (!dir) return false;
  const int dirFd = ::dirfd(dir);
  while (const dirent* e = ::readdir(dir)) {
    bool isDir = false;
    if (e->d_type == DT_DIR) {
      isDir = true;
    } else if (e->d_type == DT_UNKNOWN) {
      struct stat st {};
      if (::fstatat(dirFd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) isDir = S_ISDIR(st.st_mode);
    }
    // A link to a folder is neither followed nor taken for a picture; a link
    // to a file is a file like any other.
    if (e->d_type == DT_LNK) {
      struct stat st {};
      if (::fstatat(dirFd, e->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode)) continue;
    }
    const auto length = static_cast<uint32_t>(::strlen(e->d_name));
    out.items.push_back({static_cast<uint32_t>(out.names.size()), length, IsAscii(e->d_name), isDir});
    out.names.append(e->d_name, length + 1);
  }
  ::closedir(dir);
  // Plain ASCII names (nearly all) compare without decoding; equal names
  // without regard to case then go by their exact bytes.
  std::sort(out.items.begin(), out.items.end(), [&out](const Listing::Item& a, const Listing::Item& b) {
    const char* na = out.Name(a);
    const char* nb = out.Name(b);
    int c = a.ascii && b.ascii
                ? ::strcasecmp(na, nb)
                : platform::DecodeFileName(na).compare(platform::DecodeFileName(nb), Qt::CaseInsensitive);
    if (c == 0) c = ::strcmp(na, nb);
    return c < 0;
  });
  return !out.items.empty();
}

// Events are handled at most this often: asking the event loop for every
// entry would cost more than reading the entries.
constexpr qint64 kEventSliceMs = 5;

class Scanner {
 public:
  Scanner(QStringList& list, const ScanHooks& hooks) : list_(list), hooks_(hooks) { clock_.start(); }

  void Scan(const QString& folderWithSlash) {
    Listing listing;
    if (!ReadEntries(folderWithSlash, listing)) return;
    QString name;
    for (const Listing::Item& item : listing.items) {
      if (hooks_.cancelled && hooks_.cancelled()) return;
      const qint64 now = clock_.elapsed();
      if (hooks_.processEvents && now - lastEvents_ >= kEventSliceMs) {
        lastEvents_ = now;
        hooks_.processEvents();
        if (hooks_.cancelled && hooks_.cancelled()) return;
      }
      const char* raw = listing.Name(item);
      if (item.isDir) {
        const bool dots = ::strcmp(raw, ".") == 0 || ::strcmp(raw, "..") == 0;
        if (!dots && hooks_.includeSubfolders && hooks_.includeSubfolders()) {
          DecodeInto(raw, item.length, item.ascii, name);
          Scan(folderWithSlash + name + '/');
        }
      } else {
        DecodeInto(raw, item.length, item.ascii, name);
        if (hooks_.isKnownFormat && hooks_.isKnownFormat(name) &&
            platform::MatchesMaskList(name, hooks_.fileMask ? hooks_.fileMask() : QStringLiteral("*.*")))
          Add(SlideLineForPath(folderWithSlash + name));
      }
      Report(folderWithSlash, now);
    }
  }

  // The caption of the last entry always shows.
  void Flush() {
    if (pending_ && hooks_.progress) hooks_.progress(pendingCount_, pendingFolder_);
    pending_ = false;
  }

 private:
  void Add(const QString& line) {
    if (hooks_.avoidDuplicates && hooks_.avoidDuplicates()) {
      SyncKnown();
      if (known_.contains(line)) return;
      known_.insert(line);
    }
    list_.append(line);
    knownSize_ = list_.size();
    knownLast_ = line;
  }

  // The duplicate test must see the list as it is now: an event handled in
  // between may have cleared or refilled it.
  void SyncKnown() {
    if (knownValid_ && knownSize_ == list_.size() && (list_.isEmpty() || list_.last() == knownLast_)) return;
    known_ = QSet<QString>(list_.begin(), list_.end());
    knownSize_ = list_.size();
    knownLast_ = list_.isEmpty() ? QString() : list_.last();
    knownValid_ = true;
  }

  void Report(const QString& folder, qint64 now) {
    pending_ = true;
    pendingCount_ = static_cast<int>(list_.size());
    pendingFolder_ = folder;
    if (now - lastReport_ >= 30) {
      lastReport_ = now;
      Flush();
    }
  }

  QStringList& list_;
  const ScanHooks& hooks_;
  QSet<QString> known_;
  qsizetype knownSize_ = -1;
  QString knownLast_;
  bool knownValid_ = false;
  QElapsedTimer clock_;
  qint64 lastReport_ = -1000;
  qint64 lastEvents_ = -1000;
  bool pending_ = false;
  int pendingCount_ = 0;
  QString pendingFolder_;
};

}  // namespace

QString WithTrailingSeparator(const QString& folder) {
  if (folder.isEmpty() || folder.endsWith('/')) return folder;
  return folder + '/';
}

void ScanFolder(const QString& folder, QStringList& list, const ScanHooks& hooks) {
  const QString root = WithTrailingSeparator(folder);
  if (root.isEmpty()) return;
  Scanner scanner(list, hooks);
  scanner.Scan(root);
  if (!(hooks.cancelled && hooks.cancelled())) scanner.Flush();
}

}  // namespace lumivane::show
