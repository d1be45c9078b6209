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
    _exit(other.TryAcquire() ? 0 : 1);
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
  ASSERT_TRUE(lock.TryAcquire());
  EXPECT_TRUE(lock.TryAcquire());  // again: still ours
  EXPECT_FALSE(OtherProcessCanLock(name));
  lock.Release();
  EXPECT_TRUE(OtherProcessCanLock(name));
  EXPECT_TRUE(lock.Path().startsWith(env.path()));
}

}  // namespace
}  // namespace lumivane::platform
