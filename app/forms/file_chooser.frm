' SFile: the program's own file window. The files of the program directory that match a pattern,
' a name box, the Open or Save button and Cancel; shown modally, centred on the screen.
Begin Form SFile
   Caption     = "Save/Load"
   BorderStyle = 3
   ControlBox  = False
   Width       = 4200
   Height      = 3600
   Begin Label NameLabel
      Caption     = "File &Name:"
      BackColor   = &H00C0C0C0&
      Left        = 150
      Top         = 150
      Width       = 2400
      Height      = 225
   End
   Begin TextBox FileName
      Left        = 150
      Top         = 390
      Width       = 2550
      Height      = 315
      Text        = ""
   End
   Begin FileListBox Files
      Left        = 150
      Top         = 780
      Width       = 2550
      Height      = 2190
   End
   Begin CommandButton Confirm
      Caption     = "&Open"
      Default     = True
      Left        = 2865
      Top         = 390
      Width       = 1125
      Height      = 345
   End
   Begin CommandButton Dismiss
      Caption     = "&Cancel"
      Cancel      = True
      Left        = 2865
      Top         = 825
      Width       = 1125
      Height      = 345
   End
End
