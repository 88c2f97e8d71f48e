' LD: Label Design Setup. The grid and the test print's settings, a choice list kept in
' "LDS.CFG" in the program directory.
Begin Form LD
   Caption     = "Label Design Setup"
   BorderStyle = 3
   ControlBox  = False
   Width       = 4800
   Height      = 3600
   Begin RededuList3D LB
      Left        = 150
      Top         = 150
      Width       = 4350
      Height      = 2400
   End
   Begin CommandButton OkB
      Caption     = "&Ok"
      Default     = True
      Left        = 2190
      Top         = 2700
      Width       = 1125
      Height      = 345
   End
   Begin CommandButton CancelB
      Caption     = "&Cancel"
      Cancel      = True
      Left        = 3375
      Top         = 2700
      Width       = 1125
      Height      = 345
   End
End
