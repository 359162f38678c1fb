"""Builds korvessa._korvessa from the core's sources in src/ (copied there by
scripts/build-python.sh), choosing the extended type as the project's CMake
build does: the hardware's where long double is the x87 format, the core's
software type elsewhere or with KORVESSA_SOFTWARE_EXTENDED=1. The figures need
-ffp-contract=off (no fused multiply-add): a compiler that does not take it
cannot build the package."""

import os
import pathlib
import re
import shutil
import tempfile

import pybind11
from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

HERE = pathlib.Path(__file__).parent.resolve()
SOURCES = sorted(str(path.relative_to(HERE)) for path in (HERE / "src").rglob("*.cpp"))

X87_TEST = """
#include <limits>
static_assert(std::numeric_limits<long double>::digits == 64 &&
              std::numeric_limits<long double>::max_exponent == 16384 &&
              std::numeric_limits<long double>::min_exponent == -16381 &&
              sizeof(long double) >= 10, "not the x87 format");
int main() { return 0; }
"""
CHARCONV_TEST = """
#include <charconv>
int main() {
    char text[32];
    double value = 0;
    std::from_chars(text, text + 1, value);
    return std::to_chars(text, text + sizeof text, 0.5).ptr == text;
}
"""


def version():
    identity = (HERE / "src/core/common/ProgramIdentity.h").read_text()
    return re.search(r'ApplicationVersion = "([^"]*)"', identity).group(1)


class BuildCore(build_ext):
    """build_ext that first tests the compiler."""

    def finalize_options(self):
        super().finalize_options()
        # The core's files compiled side by side unless told otherwise.
        if self.parallel is None:
            self.parallel = min(4, os.cpu_count() or 1)

    def compiles(self, source, flags):
        work = tempfile.mkdtemp()
        try:
            path = os.path.join(work, "test.cpp")
            with open(path, "w") as out:
                out.write(source)
            self.compiler.compile([path], output_dir=work, extra_postargs=["-std=c++17"] + flags)
            return True
        except Exception:
            return False
        finally:
            shutil.rmtree(work)

    def build_extensions(self):
        if not self.compiles("int main() { return 0; }", ["-ffp-contract=off"]):
            raise RuntimeError("the C++ compiler does not take -ffp-contract=off, which korvessa needs")
        software = os.environ.get("KORVESSA_SOFTWARE_EXTENDED", "0") not in ("", "0")
        native = not software and self.compiles(X87_TEST, [])
        charconv = self.compiles(CHARCONV_TEST, [])
        print("korvessa: extended precision " +
              ("of the hardware (long double is the x87 format)" if native else "in software"))
        for extension in self.extensions:
            extension.define_macros += [("KORVESSA_NATIVE_EXTENDED", "1" if native else "0"),
                                        ("KORVESSA_HAVE_FLOAT_CHARCONV", "1" if charconv else "0")]
            extension.extra_compile_args += ["-std=c++17", "-ffp-contract=off",
                                             "-fvisibility=hidden"]
        super().build_extensions()


setup(
    name="korvessa",
    version=version(),
    description="Base rates of abnormally low and abnormally different WISC-IV Index scores",
    long_description=(HERE / "README.md").read_text(),
    long_description_content_type="text/markdown",
    license="MIT",
    packages=["korvessa"],
    package_data={"korvessa": ["py.typed", "*.pyi"]},
    python_requires=">=3.9",
    install_requires=["numpy"],
    extras_require={"pandas": ["pandas"]},
    ext_modules=[Extension("korvessa._korvessa", SOURCES, include_dirs=["src", pybind11.get_include()],
                           language="c++")],
    cmdclass={"build_ext": BuildCore},
    zip_safe=False,
)
