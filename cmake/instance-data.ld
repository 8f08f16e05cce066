/* The program's data and bss, gathered into one block so that the stand-in
 * can give every instance of the program its own copy (see
 * win16/kernel/instance.cpp). Augments the default linker script. */
SECTIONS
{
  .orvo_instance : ALIGN(64)
  {
    orvo_instance_start = .;
    *liborvoprog.a:*(.data .data.* .bss .bss.* COMMON)
    orvo_instance_end = .;
  }
}
INSERT BEFORE .data;
