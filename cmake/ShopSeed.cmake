# The pristine data folder of a new shop, made from the sample one (SRC) in DST: the same
# templates, scripts, modules and pictures, without the sample record files and the sample
# supplier lists (mkvdb writes the empty record files afterwards).
file(REMOVE_RECURSE ${DST})
file(MAKE_DIRECTORY ${DST})
file(COPY ${SRC}/ DESTINATION ${DST}
     PATTERN "*.vdb" EXCLUDE
     PATTERN "sample_*" EXCLUDE)
