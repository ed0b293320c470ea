# Included by cpack for each generator: marks the staging install as packaging, so that the
# installation is registered by the package's post-installation step, not into the package.
set(ENV{TEXTORRA_PACKAGING} 1)
