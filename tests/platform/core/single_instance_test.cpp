#include "platform/core/single_instance.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/temp_env.h"

namespace lumivane::platform {
namespace {

// Whether another process can take the lock right now.
bool OtherProcessCanLock(const QString& name) {
  const pid_t pid = fork();
  if (pid == 0) {
    SingleInstanceLock other(name);
    _exit(other.TryAcquire() == SingleInstanceLock::Outcome::Acquired ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(SingleInstanceLock, HeldUntilReleased) {
  test::TempEnv env;
  const QString name = "Lumivane-test-lock";
  SingleInstanceLock lock(name);
  EXPECT_TRUE(OtherProcessCanLock(name));
  using Outcome = SingleInstanceLock::Outcome;
  ASSERT_EQ(lock.TryAcquire(), Outcome::Acquired);
  EXPECT_EQ(lock.TryAcquire(), Outcome::Acquired);  // again: still ours
  EXPECT_FALSE(OtherProcessCanLock(name));
  lock.Release();
  EXPECT_TRUE(OtherProcessCanLock(name));
  EXPECT_TRUE(lock.Path().startsWith(env.path()));
}

// Another process's hold is told apart from a lock file that cannot be made
// (here its folder does not exist), which must not pass for a second copy.
TEST(SingleInstanceLock, TellsAnotherHolderFromNoLockFile) {
  test::TempEnv env;
  using Outcome = SingleInstanceLock::Outcome;
  SingleInstanceLock held("Lumivane-test-held");
  ASSERT_EQ(held.TryAcquire(), Outcome::Acquired);
  const pid_t pid = fork();
  if (pid == 0) {
    SingleInstanceLock other("Lumivane-test-held");
    _exit(other.TryAcquire() == Outcome::HeldByAnother ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  SingleInstanceLock nowhere("no-such-folder/Lumivane-test-lock");
  EXPECT_EQ(nowhere.TryAcquire(), Outcome::Unavailable);
  EXPECT_FALSE(nowhere.Held());
}

}  // namespace
}  // namespace lumivane::platform
