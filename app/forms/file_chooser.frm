' SFile: the program's own file window for the files it keeps in its directory (Field Composer
' templates): the files that match a pattern, a name box, the confirm button and Cancel.
Begin Form SFile
   Caption     = "Save/Load"
   BorderStyle = 3
   MaxButton   = False
   MinButton   = False
   KeyPreview  = True
   Width       = 4500
   Height      = 3600
   Begin Label NameLabel
      Caption     = "File &Name:"
      BackColor   = &H00C0C0C0&
      FontBold    = False
      Left        = 150
      Top         = 150
      Width       = 1500
      Height      = 210
      TabIndex    = 0
   End
   Begin Edit3D FName
      FontBold    = False
      Left        = 150
      Top         = 390
      Width       = 2700
      Height      = 315
      TabIndex    = 1
      ExteriorBevelEffect= 0
      ExteriorBevelWidth= 1
      InteriorBevelEffect= 0
      InteriorBevelWidth= 1
      Outline     = 0
   End
   Begin FileListBox Files
      FontBold    = False
      Left        = 150
      Top         = 810
      Width       = 2700
      Height      = 1950
      TabIndex    = 2
   End
   Begin CommandButton Confirm
      Caption     = "&Save"
      Default     = True
      Left        = 3000
      Top         = 390
      Width       = 1125
      Height      = 345
      TabIndex    = 3
   End
   Begin CommandButton Abandon
      Caption     = "&Cancel"
      Cancel      = True
      Left        = 3000
      Top         = 825
      Width       = 1125
      Height      = 345
      TabIndex    = 4
   End
End
